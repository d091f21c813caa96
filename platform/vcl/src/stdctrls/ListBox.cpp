/*
 * Keeps the items and the selected index in the object and mirrors them to the platform's list box
 * while a window exists. CreateWnd fills a new window from them, so items can be added before
 * there is one. Sorting is done here, not by the window, which keeps the indexes of both the same.
 */
#include "vcl/ListBox.h"

#include <algorithm>
#include <strings.h>

namespace standin::vcl {
namespace {

bool lessIgnoringCase(const std::string& A, const std::string& B) {
    return strcasecmp(A.c_str(), B.c_str()) < 0;
}

} // namespace

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(Left(), Top(), 121, 97);
    SetTabStop(true);
    // Clicks come from the list's own notifications.
    FControlStyle.Exclude(csSetCaption);
    FControlStyle.Exclude(csClickEvents);
}

int TListBox::Add(const std::string& Text) {
    // upper_bound places a text after its equals: "b" added to "A", "B", "C" gets index 2.
    auto place = FSorted ? std::upper_bound(FItems.begin(), FItems.end(), Text, lessIgnoringCase)
                         : FItems.end();
    const int index = int(place - FItems.begin());
    FItems.insert(place, Text);
    // The selection follows its item: with item 1 selected, an insertion at 0 or 1 makes it 2.
    // With none selected, -1 stays, as index is at least 0.
    if (index <= FItemIndex) ++FItemIndex;
    if (FHandle) {
        SendMessageA(FHandle, LB_INSERTSTRING, WPARAM(index), LPARAM(Text.c_str()));
        SendMessageA(FHandle, LB_SETCURSEL, WPARAM(FItemIndex), 0);
    }
    return index;
}

void TListBox::Clear() {
    FItems.clear();
    FItemIndex = -1;
    if (FHandle) SendMessageA(FHandle, LB_RESETCONTENT, 0, 0);
}

int TListBox::IndexOf(const std::string& Text) const {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (strcasecmp(FItems[i].c_str(), Text.c_str()) == 0) return int(i);
    return -1;
}

void TListBox::SetSorted(bool Value) {
    if (Value == FSorted) return;
    FSorted = Value;
    // Turning sorting off leaves the items in their present order.
    if (!Value) return;
    // Copied before the items are moved out and Clear resets the index.
    const std::string selected = FItemIndex >= 0 ? FItems[size_t(FItemIndex)] : std::string();
    std::vector<std::string> items = std::move(FItems);
    const bool hadSelection = FItemIndex >= 0;
    Clear();
    // FSorted is already set, so each Add finds the sorted place.
    for (const std::string& item : items) Add(item);
    if (hadSelection) SetItemIndex(IndexOf(selected));
}

void TListBox::SetItemIndex(int Value) {
    // An index out of range means no selection, and -1 also clears it in the window.
    FItemIndex = Value >= 0 && Value < Count() ? Value : -1;
    if (FHandle) SendMessageA(FHandle, LB_SETCURSEL, WPARAM(FItemIndex), 0);
}

void TListBox::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, "LISTBOX");
    Params.Style |= WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
}

void TListBox::CreateWnd() {
    TWinControl::CreateWnd();
    // Appended in stored order, since CreateParams adds no sorting style.
    for (const std::string& item : FItems)
        SendMessageA(FHandle, LB_ADDSTRING, 0, LPARAM(item.c_str()));
    SendMessageA(FHandle, LB_SETCURSEL, WPARAM(FItemIndex), 0);
}

void TListBox::Dispatch(TMessage& Message) {
    if (Message.Msg == CN_COMMAND) {
        switch (HIWORD(Message.WParam)) {
        case LBN_SELCHANGE:
            // Read back before Click, so its handlers see the new selection.
            FItemIndex = int(SendMessageA(FHandle, LB_GETCURSEL, 0, 0));
            Click();
            return;
        case LBN_DBLCLK:
            DblClick();
            return;
        }
    }
    TWinControl::Dispatch(Message);
}

} // namespace standin::vcl
