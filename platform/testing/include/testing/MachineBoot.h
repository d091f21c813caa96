#pragma once
// A test's machine: fresh, on the virtual clock, with the built-in profile and the keys of a
// table over it, before anything above the machine has looked at it.
#include <machine/Machine.h>

#include <initializer_list>
#include <string_view>
#include <utility>

using ProfileKeys = std::initializer_list<std::pair<std::string_view, std::string_view>>;

standin::machine::Machine& bootMachine(ProfileKeys keys = {});
