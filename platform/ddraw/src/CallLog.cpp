/*
 * Turns call arguments into short text and keeps the recorded calls in the layer's shared state.
 * logged() runs arguments() and its describe overloads only while recording is on, then hands the
 * text to record(). A failed size check leaves its explanation in that state for the next record()
 * to pick up, so the check has to run before its own call is recorded.
 */
#include "CallLog.h"

#include "Clipper.h"
#include "Palette.h"
#include "Surface.h"

#include <cstdio>

namespace standin::ddraw {

std::string describe(const RECT* rect) {
    if (!rect) return "NULL";
    char text[64];
    std::snprintf(text, sizeof text, "(%d,%d,%d,%d)", rect->left, rect->top, rect->right,
                  rect->bottom);
    return text;
}

std::string describe(Hex flags) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", flags.value);
    return text;
}

std::string describe(uint32_t number) {
    return std::to_string(number);
}

std::string describe(int number) {
    return std::to_string(number);
}

std::string describe(IUnknown* object) {
    if (!object) return "NULL";
    // 0 marks an object that none of the four classes recognises, which comes out as "?".
    int id = 0;
    if (Surface* s = Surface::from(object))
        id = s->id();
    else if (DirectDraw* d = DirectDraw::from(object))
        id = d->id();
    else if (Palette* p = Palette::from(object))
        id = p->id();
    else if (Clipper* c = Clipper::from(object))
        id = c->id();
    return id ? std::string("#").append(std::to_string(id)) : std::string("?");
}

std::string describe(const GUID* guid) {
    if (!guid) return "NULL";
    char text[48];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  guid->Data1, guid->Data2, guid->Data3, guid->Data4[0], guid->Data4[1],
                  guid->Data4[2], guid->Data4[3], guid->Data4[4], guid->Data4[5], guid->Data4[6],
                  guid->Data4[7]);
    return text;
}

std::string describe(const DDBLTFX* fx) {
    if (!fx) return "NULL";
    char text[48];
    std::snprintf(text, sizeof text, "fx(0x%X,0x%X)", fx->dwDDFX, fx->dwFillColor);
    return text;
}

std::string describe(const void* pointer) {
    return pointer ? "ptr" : "NULL";
}

bool sizeFieldOk(const std::string& api, const machine::RecordSize& expected, DWORD given) {
    if (machine::sizeFieldOk(api, expected, given)) return true;
    // Stored only while recording: otherwise no record() would follow to clear it, and the text
    // would end up on a later, unrelated call.
    if (recording()) state().wrongSize = machine::describeWrongSize(expected, given);
    return false;
}

void record(const std::string& api, std::string args, HRESULT result) {
    std::string& wrongSize = state().wrongSize;
    if (!wrongSize.empty()) {
        // With arguments "0x1" and a note N the entry reads "0x1 (N)"; with no arguments it reads
        // "(N)".
        args.append(args.empty() ? "" : " ").append("(").append(wrongSize).append(")");
        wrongSize.clear();
    }
    state().calls.push_back({api, std::move(args), result});
}

void recordCalls(bool on) {
    state().recording = on;
}

const std::vector<Call>& calls() {
    return state().calls;
}

void clearCalls() {
    state().calls.clear();
}

uint64_t protocolWarnings() {
    return state().warnings;
}

} // namespace standin::ddraw
