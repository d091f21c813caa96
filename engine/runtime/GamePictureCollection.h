#pragma once
// A designer-editable list of named pictures with a fallback picture handed out for an index
// that names no item (the engine keeps its mouse cursors in one).
#include "GamePicture.h"

#include <vcl/Collection.h>

#include <memory>
#include <string>

class TGamePictureCollectionItem : public standin::vcl::TCollectionItem {
public:
    // Joins Collection with a new picture, named "Untitled".
    explicit TGamePictureCollectionItem(standin::vcl::TCollection* Collection);
    ~TGamePictureCollectionItem() override;

    // The name a collection editor shows.
    std::string GetDisplayName() override { return FName; }

    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value) { FName = Value; }
    TGamePicture* Picture() const { return FPicture.get(); }
    // Copies Value into the item's own picture.
    void SetPicture(TGamePicture* Value);

    // From another item: its name and a copy of its picture; anything else raises EConvertError.
    void Assign(standin::vcl::TPersistent* Source) override;

private:
    std::string FName = "Untitled";
    std::unique_ptr<TGamePicture> FPicture;
};

class TGamePictureCollection : public standin::vcl::TCollection {
public:
    // Owner is what holds the collection (not owned): designers name the collection after it.
    explicit TGamePictureCollection(standin::vcl::TPersistent* AOwner);
    // Frees the default picture and the items.
    ~TGamePictureCollection() override;

    TGamePictureCollectionItem* Add();
    // EListError outside the list.
    TGamePictureCollectionItem* Items(int Index) const;
    // The item's picture for 0 <= Index < Count, else DefaultPicture.
    TGamePicture* GetPicture(int Index) const;
    // Never given an image by the collection.
    TGamePicture* DefaultPicture() const { return FDefaultPicture.get(); }

    standin::vcl::TPersistent* GetOwner() override { return FOwner; }

private:
    std::unique_ptr<TGamePicture> FDefaultPicture;
    standin::vcl::TPersistent* FOwner;
};
