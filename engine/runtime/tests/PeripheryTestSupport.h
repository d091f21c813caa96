#pragma once
// What the periphery's tests share: a recorder of fired cheat codes, and input-script steps
// carried out through the application's message queue.
#include "GameEngineUnit.h"

#include <machine/Machine.h>
#include <vcl/Forms.h>

#include <string>
#include <vector>

class CheatRecorder : public standin::vcl::TObject {
public:
    void Cheat(standin::vcl::TObject*, const std::string& Code) { fired.push_back(Code); }
    std::vector<std::string> fired;
};

// Runs the steps while the application takes its messages, then empties the queue.
inline void RunScriptSteps(const std::string& Steps) {
    standin::machine::Machine& machine = standin::machine::Machine::current();
    machine.automation().script().loadText(Steps);
    while (!machine.automation().script().finished()) standin::vcl::Application->ProcessMessages();
    standin::vcl::Application->ProcessMessages();
}
