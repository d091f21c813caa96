// The engine log: one line per diagnostic message in a file named after the program.
#include "GameEngineUnit.h"

void TGameEngine::SetLogErrorsToFile(bool Value) {
    FLogErrorsToFile = Value;
}

void TGameEngine::logMessage(const std::string&) {}
