// The engine log: one line per diagnostic message in a file named after the program.
#include "EngineLog.h"
#include "GameEngineUnit.h"

using namespace standin::vcl;

void TGameEngine::SetLogErrorsToFile(bool Value) {
    if (Value == FLogErrorsToFile) return;
    FLogErrorsToFile = Value;
    if (ComponentState().Contains(csDesigning)) return;
    FLogStream.reset();
    if (Value) FLogStream = CreateEngineLog();
}

void TGameEngine::logMessage(const std::string& Msg) {
    if (FLogErrorsToFile && FLogStream) WriteLogRecord(FLogStream.get(), Msg);
}
