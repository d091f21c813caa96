/*
 * A list of untyped pointers kept in a vector. Removing or clearing entries does not free what
 * they point at, and look-ups compare addresses alone.
 */
#include "vcl/Exceptions.h"
#include "vcl/List.h"

#include <algorithm>

namespace standin::vcl {

void TList::check(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError(SListIndexError, {Index});
}

int TList::Add(void* Item) {
    items_.push_back(Item);
    return Count() - 1;
}

void TList::Insert(int Index, void* Item) {
    // Index may equal Count, which appends; check would refuse that.
    if (Index < 0 || Index > Count()) throw EListError(SListIndexError, {Index});
    items_.insert(items_.begin() + Index, Item);
}

void TList::Delete(int Index) {
    check(Index);
    items_.erase(items_.begin() + Index);
}

// Takes out the first match only and returns the index it had, or -1 when Item is absent.
int TList::Remove(void* Item) {
    const int index = IndexOf(Item);
    if (index >= 0) Delete(index);
    return index;
}

int TList::IndexOf(void* Item) const {
    const auto it = std::find(items_.begin(), items_.end(), Item);
    return it == items_.end() ? -1 : int(it - items_.begin());
}

void TList::Clear() {
    items_.clear();
    items_.shrink_to_fit();
}

void* TList::Items(int Index) const {
    check(Index);
    return items_[size_t(Index)];
}

void TList::SetItems(int Index, void* Item) {
    check(Index);
    items_[size_t(Index)] = Item;
}

void TList::SetCapacity(int Value) {
    if (Value < Count()) throw EListError(SListCapacityError, {Value});
    if (Value > Capacity())
        items_.reserve(size_t(Value));
    else if (Value < Capacity()) {
        // A vector's reserve does not lower its capacity, so the items are copied to a new vector
        // with Value slots reserved, and the two are swapped.
        std::vector<void*> trimmed;
        trimmed.reserve(size_t(Value));
        trimmed.assign(items_.begin(), items_.end());
        items_.swap(trimmed);
    }
}

} // namespace standin::vcl
