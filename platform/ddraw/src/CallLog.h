#pragma once
// Recording calls through the DirectDraw interfaces: the api name, the arguments as text (made
// only while recording is on) and the result.
#include "State.h"

#include <machine/RecordSize.h>

#include <cstdint>
#include <string>

namespace standin::ddraw {

// A flag word, shown in hexadecimal.
struct Hex {
    uint32_t value;
};

std::string describe(const RECT* rect);
std::string describe(Hex flags);
std::string describe(uint32_t number);
std::string describe(int number);
// One of this layer's objects as "#id", a foreign pointer as "?", NULL as "NULL".
std::string describe(IUnknown* object);
std::string describe(const GUID* guid);
// The effects of a blit: mirror bits and fill colour.
std::string describe(const DDBLTFX* fx);
std::string describe(const void* pointer);

template <class... Args> std::string arguments(const Args&... args) {
    std::string text;
    ((text.append(text.empty() ? 0 : 1, ' ').append(describe(args))), ...);
    return text;
}

inline bool recording() {
    return state().recording;
}
void record(const std::string& api, std::string args, HRESULT result);

// Whether a record's size field holds the size expected. When not, the event log names the
// call, the field, the value given and the size expected, and so does the call's record in the
// call log.
bool sizeFieldOk(const std::string& api, const machine::RecordSize& expected, DWORD given);

// Returns result, recording the call with the arguments describe() gives when recording is on.
template <class Describe> HRESULT logged(const std::string& api, HRESULT result, Describe args) {
    if (recording()) record(api, args(), result);
    return result;
}

} // namespace standin::ddraw
