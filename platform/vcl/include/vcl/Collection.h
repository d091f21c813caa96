#pragma once
// Collections: owned lists of items of one class, copied item by item.
#include "vcl/Persistent.h"

#include <string>
#include <vector>

namespace standin::vcl {

class TCollection;
class TCollectionItem;

// The class of a collection's items: makes a new item in a collection.
class TCollectionItemClass {
public:
    template <class T> static TCollectionItemClass Of() { return TCollectionItemClass(&make<T>); }
    TCollectionItem* Create(TCollection* Collection) const { return make_(Collection); }
    friend bool operator==(const TCollectionItemClass&, const TCollectionItemClass&) = default;

private:
    using Make = TCollectionItem* (*)(TCollection*);
    explicit TCollectionItemClass(Make maker) : make_(maker) {}
    template <class T> static TCollectionItem* make(TCollection* c) { return new T(c); }
    Make make_;
};

class TCollectionItem : public TPersistent {
public:
    // Joins Collection (at its end) when one is given.
    explicit TCollectionItem(TCollection* Collection);
    // Leaves its collection.
    ~TCollectionItem() override;

    TCollection* Collection() const { return FCollection; }
    void SetCollection(TCollection* Value);
    // Its position in the collection; setting it moves the item (clamped to the list).
    int Index() const;
    void SetIndex(int Value);
    // What a collection editor shows for the item; the class name by default.
    virtual std::string GetDisplayName();

protected:
    TPersistent* GetOwner() override;

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
};

class TCollection : public TPersistent {
public:
    explicit TCollection(TCollectionItemClass ItemClass);
    // Frees the items.
    ~TCollection() override;

    TCollectionItem* Add();
    // Frees every item, the last first.
    void Clear();
    void Delete(int Index);
    int Count() const { return int(items_.size()); }
    // EListError outside the list.
    TCollectionItem* Items(int Index) const;
    TCollectionItemClass ItemClass() const { return itemClass_; }

    // From another collection: Clear, then for each of its items Add a new item and Assign it the
    // source item. An item that cannot take its source raises with the items added so far kept.
    void Assign(TPersistent* Source) override;

private:
    friend class TCollectionItem;
    void insertItem(TCollectionItem* Item);
    void removeItem(TCollectionItem* Item);
    TCollectionItemClass itemClass_;
    std::vector<TCollectionItem*> items_;
};

} // namespace standin::vcl
