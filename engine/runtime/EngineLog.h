#pragma once
// The engine log: the program's name with ".log", one diagnostic message a line.
#include <vcl/Stream.h>

#include <memory>
#include <string>

// The program's path with its extension changed to ".log".
std::string EngineLogName();
// The log created anew (an existing one emptied); EFCreateError when it cannot be.
std::unique_ptr<standin::vcl::TFileStream> CreateEngineLog();
// The message and one line feed, nothing else, in one write.
void WriteLogRecord(standin::vcl::TStream* Log, const std::string& Msg);
