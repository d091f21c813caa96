/*
 * Lists of strings in two layers. TStrings builds searching, text conversion, saving and copying
 * on a few virtual methods that count, read, insert, delete and clear, so a class that supplies
 * those gets the rest. TStringList supplies them from a vector of strings paired with object
 * pointers. The base itself keeps no objects: they read as null and setting one does nothing
 * unless a class overrides both.
 */
#include "vcl/Conversions.h"
#include "vcl/Exceptions.h"
#include "vcl/Stream.h"
#include "vcl/Strings.h"

namespace standin::vcl {

// The object is fetched before Delete and attached again afterwards, because the inserted string
// is a new entry without it.
void TStrings::SetStrings(int Index, const std::string& S) {
    TObject* object = Objects(Index);
    Delete(Index);
    Insert(Index, S);
    SetObjects(Index, object);
}

TObject* TStrings::Objects(int) const {
    return nullptr;
}

void TStrings::SetObjects(int, TObject*) {}

int TStrings::Add(const std::string& S) {
    const int index = Count();
    Insert(index, S);
    return index;
}

int TStrings::AddObject(const std::string& S, TObject* AObject) {
    const int index = Add(S);
    SetObjects(index, AObject);
    return index;
}

void TStrings::AddStrings(TStrings* Strings) {
    for (int i = 0; i < Strings->Count(); ++i) AddObject(Strings->Strings(i), Strings->Objects(i));
}

int TStrings::IndexOf(std::string_view S) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Strings(i), S)) return i;
    return -1;
}

// Null is searched for like any other pointer and finds the first string without an object.
int TStrings::IndexOfObject(TObject* AObject) const {
    for (int i = 0; i < Count(); ++i)
        if (Objects(i) == AObject) return i;
    return -1;
}

std::string TStrings::Text() const {
    std::string text;
    for (int i = 0; i < Count(); ++i) text += Strings(i) + "\r\n";
    return text;
}

// An empty line becomes an empty string, but a line end closing Value adds nothing: "a", CR LF, CR
// LF, "b", CR LF gives "a", "" and "b". Strings without line breaks thus come back unchanged from
// what Text made of them.
void TStrings::SetText(std::string_view Value) {
    Clear();
    size_t start = 0;
    while (start < Value.size()) {
        size_t end = Value.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = Value.size();
        Add(std::string(Value.substr(start, end - start)));
        // CR LF counts as one line end; without the extra step the LF would add an empty string.
        if (end < Value.size() && Value[end] == '\r' && end + 1 < Value.size() &&
            Value[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

void TStrings::SaveToStream(TStream* Stream) const {
    const std::string text = Text();
    Stream->WriteBuffer(text.data(), int(text.size()));
}

void TStrings::SaveToFile(const std::string& FileName) const {
    TFileStream stream(FileName, fmCreate);
    SaveToStream(&stream);
}

void TStrings::Assign(TPersistent* Source) {
    if (auto* source = dynamic_cast<TStrings*>(Source)) {
        // Clear would otherwise empty the source before it was copied.
        if (source == this) return;
        Clear();
        AddStrings(source);
        return;
    }
    TPersistent::Assign(Source);
}

void TStringList::check(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError(SListIndexError, {Index});
}

std::string TStringList::Strings(int Index) const {
    check(Index);
    return items_[size_t(Index)].string;
}

// Changing the entry in place keeps its object without the base's delete and insert.
void TStringList::SetStrings(int Index, const std::string& S) {
    check(Index);
    items_[size_t(Index)].string = S;
}

TObject* TStringList::Objects(int Index) const {
    check(Index);
    return items_[size_t(Index)].object;
}

void TStringList::SetObjects(int Index, TObject* AObject) {
    check(Index);
    items_[size_t(Index)].object = AObject;
}

void TStringList::Insert(int Index, const std::string& S) {
    // Index may equal Count; Add relies on this to append.
    if (Index < 0 || Index > Count()) throw EListError(SListIndexError, {Index});
    items_.insert(items_.begin() + Index, Item{S, nullptr});
}

void TStringList::Delete(int Index) {
    check(Index);
    items_.erase(items_.begin() + Index);
}

} // namespace standin::vcl
