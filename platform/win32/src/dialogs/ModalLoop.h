#pragma once
// What the platform's modal loops (message boxes, dialogs, file dialogs, menus) share: they take
// every message of the thread, and never wait for what cannot come.
#include <windows.h>

namespace standin::ui {

// Nobody can answer a box: no host shows the machine to a person and the input script has
// ended (or there is none).
bool nobodyCanAnswer();
// One turn of a modal loop: the next message of the thread (removed) when one waits; else time
// passes as the machine's idle rule says (the script may give an answer meanwhile), unless
// nobody can answer.
enum class ModalTurn { Message, Waited, NobodyCanAnswer };
ModalTurn nextModalTurn(MSG& msg);

} // namespace standin::ui
