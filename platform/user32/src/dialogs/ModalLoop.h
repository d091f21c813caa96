#pragma once
// What the platform's modal loops (message boxes, dialogs, file dialogs, menus) share: they take
// every message of the thread, and never wait for what cannot come.
#include <windows.h>

namespace standin::user32 {

// One turn of a modal loop: the next message of the thread (removed) when one waits; else time
// passes as the machine's idle rule says (the script may give an answer meanwhile), unless
// nobody can answer: no host shows the machine to a person and the input script has ended (or
// there is none).
enum class ModalTurn { Message, Waited, NobodyCanAnswer };
ModalTurn nextModalTurn(MSG& msg);

} // namespace standin::user32
