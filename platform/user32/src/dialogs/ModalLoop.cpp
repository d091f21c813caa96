/*
 * Gives modal loops their next turn: a queued message first, otherwise idling towards the earliest
 * timer.
 */
#include "ModalLoop.h"

#include <machine/Machine.h>
#include <user32/WindowTree.h>

namespace standin::user32 {
namespace {

bool nobodyCanAnswer() {
    machine::Machine& m = machine::Machine::current();
    return !m.host() && (!m.automation().script().loaded() || m.automation().script().finished());
}

} // namespace

ModalTurn nextModalTurn(MSG& msg) {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return ModalTurn::Message;
    if (nobodyCanAnswer()) return ModalTurn::NobodyCanAnswer;
    uint64_t due = 0;
    // Timers due at 500 and 300 leave 300; 0 means no timer.
    for (const TimerInfo& t : timers())
        if (due == 0 || t.dueUs < due) due = t.dueUs;
    return machine::Machine::current().idle(due) ? ModalTurn::Waited : ModalTurn::NobodyCanAnswer;
}

} // namespace standin::user32
