#pragma once
// A fresh stand-in machine set by profile keys, with the program's imports loaded, and the
// enumeration's lists emptied for it.
#include <machine/Machine.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

using ProfileKeys = std::vector<std::pair<std::string, std::string>>;

standin::machine::Machine& StartMachine(const ProfileKeys& keys = {});

// A shown top-level window of a plain class of the program's module.
HWND CreateTestWindow(int x, int y, int width, int height);

// The text of every message box shown so far, in order.
std::vector<std::string> BoxTexts();
// True when every box shown so far had no owner, the default caption and the error icon.
bool BoxesArePlainErrors();
