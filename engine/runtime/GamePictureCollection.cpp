/*
 * Gives each collection item a game picture of its own and answers an index with that picture, or
 * with one shared fallback when no item has the index. Images reach an item by copying, so the
 * pointer got from Picture stays the same for the item's whole life.
 */
#include "GamePictureCollection.h"

using namespace standin::vcl;

// --- TGamePictureCollectionItem ---

TGamePictureCollectionItem::TGamePictureCollectionItem(TCollection* Collection)
    : TCollectionItem(Collection), FPicture(std::make_unique<TGamePicture>()) {}

TGamePictureCollectionItem::~TGamePictureCollectionItem() = default;

void TGamePictureCollectionItem::SetPicture(TGamePicture* Value) {
    FPicture->Assign(Value);
}

void TGamePictureCollectionItem::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TGamePictureCollectionItem*>(Source);
    if (!other) {
        // A null Source lands here too, since the cast yields null for it.
        TCollectionItem::Assign(Source);
        return;
    }
    FName = other->FName;
    FPicture->Assign(other->FPicture.get());
}

// --- TGamePictureCollection ---

TGamePictureCollection::TGamePictureCollection(TPersistent* AOwner)
    : TCollection(TCollectionItemClass::Of<TGamePictureCollectionItem>()),
      FDefaultPicture(std::make_unique<TGamePicture>()), FOwner(AOwner) {}

TGamePictureCollection::~TGamePictureCollection() {
    FDefaultPicture.reset();
}

TGamePictureCollectionItem* TGamePictureCollection::Add() {
    return static_cast<TGamePictureCollectionItem*>(TCollection::Add());
}

TGamePictureCollectionItem* TGamePictureCollection::Items(int Index) const {
    return static_cast<TGamePictureCollectionItem*>(TCollection::Items(Index));
}

TGamePicture* TGamePictureCollection::GetPicture(int Index) const {
    // Tested first because Items raises outside the list: with 3 items, -1 and 3 both give the
    // fallback.
    if (Index >= 0 && Index < Count()) return Items(Index)->Picture();
    return FDefaultPicture.get();
}
