/*
 * Items and their collection hold two links that must agree: the collection's list of pointers and
 * each item's pointer back. Creating an item, moving it to another collection and deleting it all
 * pass through SetCollection, which leaves the changing of both links to removeItem and
 * insertItem. The collection owns its items, so its clearing methods just delete the object and
 * let the destructor take it off the list.
 */
#include "vcl/Collection.h"
#include "vcl/Exceptions.h"

#include <algorithm>

namespace standin::vcl {

TCollectionItem::TCollectionItem(TCollection* Collection) {
    SetCollection(Collection);
}

TCollectionItem::~TCollectionItem() {
    SetCollection(nullptr);
}

void TCollectionItem::SetCollection(TCollection* Value) {
    if (Value == FCollection) return;
    if (FCollection) FCollection->removeItem(this);
    if (Value) Value->insertItem(this);
}

int TCollectionItem::Index() const {
    if (!FCollection) return -1;
    const auto& items = FCollection->items_;
    return int(std::find(items.begin(), items.end(), this) - items.begin());
}

// Value counts in the list after the item has been taken out: in A B C D, moving A to 2 leaves B C
// D and then gives B C A D. An index past the end is clamped to the last place.
void TCollectionItem::SetIndex(int Value) {
    const int current = Index();
    if (current < 0) return;
    auto& items = FCollection->items_;
    Value = std::clamp(Value, 0, int(items.size()) - 1);
    if (Value == current) return;
    items.erase(items.begin() + current);
    items.insert(items.begin() + Value, this);
}

std::string TCollectionItem::GetDisplayName() {
    return ClassName();
}

TPersistent* TCollectionItem::GetOwner() {
    return FCollection;
}

TCollection::TCollection(TCollectionItemClass ItemClass) : itemClass_(ItemClass) {}

TCollection::~TCollection() {
    Clear();
}

TCollectionItem* TCollection::Add() {
    return itemClass_.Create(this);
}

// Each item's destructor shortens items_, which is what ends this loop.
void TCollection::Clear() {
    while (!items_.empty()) delete items_.back();
}

void TCollection::Delete(int Index) {
    delete Items(Index);
}

TCollectionItem* TCollection::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError(SListIndexError, {Index});
    return items_[size_t(Index)];
}

void TCollection::Assign(TPersistent* Source) {
    if (auto* source = dynamic_cast<TCollection*>(Source)) {
        if (source == this) return;
        Clear();
        // Add creates items of this collection's own item class; the contents follow by each
        // item's Assign.
        for (int i = 0; i < source->Count(); ++i) Add()->Assign(source->Items(i));
        return;
    }
    TPersistent::Assign(Source);
}

void TCollection::insertItem(TCollectionItem* Item) {
    items_.push_back(Item);
    Item->FCollection = this;
}

void TCollection::removeItem(TCollectionItem* Item) {
    items_.erase(std::find(items_.begin(), items_.end(), Item));
    Item->FCollection = nullptr;
}

} // namespace standin::vcl
