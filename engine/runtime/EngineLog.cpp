/*
 * Names, creates and writes the engine log, which sits beside the program: C:\Games\Play.exe logs
 * to C:\Games\Play.log.
 */
#include "EngineLog.h"

using namespace standin::vcl;

std::string EngineLogName() {
    return ChangeFileExt(ParamStr(0), ".log");
}

std::unique_ptr<TFileStream> CreateEngineLog() {
    return std::make_unique<TFileStream>(EngineLogName(), fmCreate);
}

void WriteLogRecord(TStream* Log, const std::string& Msg) {
    const std::string record = Msg + '\n';
    Log->WriteBuffer(record.data(), int(record.size()));
}
