/*
 * A toolbar with two image buttons and a separator is laid out, shown, and clicked by a script.
 * The test checks positions from the controls, image colours from the window's pixels, and clicks
 * from the text that the two handlers append to a shared string. Deleting the separator at the end
 * checks that the row closes up.
 */
#include "FormTestSupport.h"

#include <vcl/ComCtrls.h>

using namespace standin::vcl;

namespace {

// Both handlers append to one string, so it records which button was clicked and in what order.
struct TClicks {
    std::string text;
    void save(TObject*) { text += "save "; }
    void quit(TObject*) { text += "quit "; }
};

class ToolBarTest : public FormTest {};

} // namespace

TEST_F(ToolBarTest, ButtonsSitInARowShowTheirImagesAndReportTheirOwnClicks) {
    auto* form = new TForm(Application);
    form->SetBounds(100, 100, 300, 200);
    auto* images = new TImageList(form);
    TBitmap strip;
    strip.SetPixelFormat(pf24bit);
    // The strip holds two 16 by 16 images side by side: index 0 is red and index 1 is blue.
    strip.SetSize(32, 16);
    strip.Canvas()->Brush()->SetColor(clRed);
    strip.Canvas()->FillRect(Rect(0, 0, 16, 16));
    strip.Canvas()->Brush()->SetColor(clBlue);
    strip.Canvas()->FillRect(Rect(16, 0, 32, 16));
    images->Add(&strip, nullptr);

    auto* bar = new TToolBar(form);
    bar->SetName("ToolBar");
    bar->SetParent(form);
    bar->SetImages(images);
    TClicks clicks;
    auto button = [&](const char* name, int image, TNotifyEvent onClick) {
        auto* b = new TToolButton(form);
        b->SetName(name);
        b->SetImageIndex(image);
        b->SetOnClick(onClick);
        // Setting the parent puts the button on the bar, so the order of these calls is the order
        // in the row.
        b->SetParent(bar);
        return b;
    };
    TToolButton* save = button("SaveBtn", 0, Bind<&TClicks::save>(&clicks));
    auto* gap = new TToolButton(form);
    gap->SetStyle(tbsSeparator);
    gap->SetParent(bar);
    TToolButton* quit = button("Quit", 1, Bind<&TClicks::quit>(&clicks));
    form->Show();
    Application->ProcessMessages();

    EXPECT_EQ(bar->Height(), 29);
    EXPECT_EQ(bar->Top(), 0);
    EXPECT_EQ(bar->Width(), form->ClientWidth());
    ASSERT_EQ(bar->ButtonCount(), 3);
    EXPECT_EQ(gap->Left(), save->Left() + save->Width());
    // The separator is 8 pixels wide; once it is deleted, Quit moves left to touch Save.
    EXPECT_EQ(quit->Left(), gap->Left() + 8);

    const HDC dc = GetDC(bar->Handle());
    // Button positions are relative to the bar, which matches the bar's own context. The middle
    // avoids the borders.
    auto middle = [&](TToolButton* b) {
        return GetPixel(dc, b->Left() + b->Width() / 2, b->Top() + b->Height() / 2);
    };
    EXPECT_EQ(middle(save), COLORREF(ColorToRGB(clRed)));
    EXPECT_EQ(middle(quit), COLORREF(ColorToRGB(clBlue)));
    ReleaseDC(bar->Handle(), dc);

    machine->automation().script().loadText("click control \"Quit\"\nclick control \"savebtn\"\n");
    // The limit on turns ends the loop even if the script gets stuck; the text check then fails.
    for (int turn = 0; turn < 10 && !machine->automation().script().finished(); ++turn)
        Application->ProcessMessages();
    Application->ProcessMessages();
    EXPECT_EQ(clicks.text, "quit save ");

    // A button that leaves the toolbar takes its place with it.
    delete gap;
    EXPECT_EQ(bar->ButtonCount(), 2);
    EXPECT_EQ(quit->Left(), save->Left() + save->Width());
}
