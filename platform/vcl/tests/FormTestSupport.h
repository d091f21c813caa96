#pragma once
// A fresh machine and application for each test, and a spy that sits in a control's
// WindowProc the way a program's subclassing object does.
#include <machine/Machine.h>
#include <vcl/Forms.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Records every message of a control, then passes it on to the WindowProc it replaced; gives
// the old one back when it goes.
class TMessageSpy {
public:
    explicit TMessageSpy(standin::vcl::TControl* Control) : control_(Control), old_(Control->WindowProc()) {
        Control->SetWindowProc(standin::vcl::Bind<&TMessageSpy::windowProc>(this));
    }
    ~TMessageSpy() { control_->SetWindowProc(old_); }

    int count(UINT msg) const {
        int n = 0;
        for (UINT m : messages)
            if (m == msg) ++n;
        return n;
    }

    std::vector<UINT> messages;
    // Messages of this number are recorded but not passed on.
    UINT swallow = 0;

private:
    void windowProc(standin::vcl::TMessage& Message) {
        messages.push_back(Message.Msg);
        if (Message.Msg != swallow) old_(Message);
    }

    standin::vcl::TControl* control_;
    standin::vcl::TWndMethod old_;
};

class FormTest : public ::testing::Test {
protected:
    void SetUp() override { machine = &standin::machine::Machine::resetForTest(); }

    // Log records of a category, their texts in order.
    std::vector<std::string> records(const char* category) const {
        std::vector<std::string> texts;
        for (const auto& r : machine->log().recordsOf(category)) texts.push_back(r.text);
        return texts;
    }

    standin::machine::Machine* machine = nullptr;
};
