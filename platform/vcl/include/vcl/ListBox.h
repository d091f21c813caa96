#pragma once
// List boxes: a column of text items over the platform's list box, one of them selected. A
// change of selection by the user is a click, a double click on an item a double click.
#include "vcl/Controls.h"

#include <string>
#include <vector>

namespace standin::vcl {

class TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* AOwner);

    // The items; the control keeps them, so they outlive its window.
    int Count() const { return int(FItems.size()); }
    const std::string& Item(int Index) const { return FItems.at(size_t(Index)); }
    // Adds Text at the end, or in its place by text regardless of case when sorted; its index.
    int Add(const std::string& Text);
    void Clear();
    // The index of the first item equal to Text regardless of case, -1 when none.
    int IndexOf(const std::string& Text) const;

    // A sorted list keeps its items in order by text regardless of case.
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    // The selected item, -1 for none. Out-of-range indexes select none.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);

    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;

private:
    std::vector<std::string> FItems;
    bool FSorted = false;
    int FItemIndex = -1;
};

} // namespace standin::vcl
