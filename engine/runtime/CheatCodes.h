#pragma once
// The buffer of typed cheat-code characters and the match of a code against its end.
#include <string>
#include <string_view>

// The buffer keeps this many of the last accepted characters.
inline constexpr size_t kCheatBufferLength = 20;

// "!", the digits, "?", the letters and "_".
bool IsCheatCodeChar(char C);
// Appends the upper-case form of an accepted character, dropping the oldest beyond the buffer's
// length; False, and the buffer unchanged, for any other character.
bool AddCheatChar(std::string& Buffer, char C);
// The buffer ends with Code, its letters compared upper-cased. An empty code matches any buffer.
bool CheatCodeMatches(std::string_view Buffer, std::string_view Code);
