#pragma once
// A list of pointers.
#include "vcl/Object.h"

#include <vector>

namespace standin::vcl {

// Indexes outside the list raise EListError "List index out of bounds (<index>)".
class TList : public TObject {
public:
    int Add(void* Item);                // the new item's index
    void Insert(int Index, void* Item); // 0 <= Index <= Count
    void Delete(int Index);
    int Remove(void* Item); // the index it had, -1 when absent
    int IndexOf(void* Item) const;
    void Clear();

    int Count() const { return int(items_.size()); }
    void* Items(int Index) const;
    void SetItems(int Index, void* Item);
    int Capacity() const { return int(items_.capacity()); }
    // Not below Count: EListError "List capacity out of bounds (<value>)".
    void SetCapacity(int Value);
    void* First() const { return Items(0); }
    void* Last() const { return Items(Count() - 1); }

private:
    void check(int Index) const;
    std::vector<void*> items_;
};

} // namespace standin::vcl
