#pragma once
// Error messages as boxes without owner window or caption, with the error icon.
#include <initializer_list>

// One box for each text, in order.
void ShowErrorBoxes(std::initializer_list<const char*> texts);
