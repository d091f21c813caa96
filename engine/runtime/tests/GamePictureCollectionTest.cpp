// Picture collections: named items, the fallback picture, copies.
#include "GamePictureCollection.h"
#include "PictureFixture.h"

#include <gtest/gtest.h>

using namespace standin::vcl;

namespace {

// Serves as a plain owner and, in the last test, as a source that a collection item does not know
// how to copy.
class Holder : public TPersistent {};

TEST_F(GamePictureTest, CollectionItemsAreUntitledAndIndexesOutsideGiveTheDefault) {
    Holder holder;
    TGamePictureCollection cursors(&holder);
    EXPECT_EQ(cursors.GetOwner(), &holder);
    // In an empty collection index 0 is already outside.
    EXPECT_EQ(cursors.GetPicture(0), cursors.DefaultPicture());

    TGamePictureCollectionItem* item = cursors.Add();
    EXPECT_EQ(item->Name(), "Untitled");
    EXPECT_EQ(item->GetDisplayName(), "Untitled");
    EXPECT_EQ(cursors.Items(0), item);
    EXPECT_EQ(cursors.GetPicture(0), item->Picture());
    // With one item only index 0 is valid, so -1 and 1 are its nearest neighbours on both sides.
    for (int outside : {-1, 1}) EXPECT_EQ(cursors.GetPicture(outside), cursors.DefaultPicture());
}

TEST_F(GamePictureTest, CollectionFreesItsPictures) {
    // The list is shared by the whole process, so the test compares with this starting count
    // instead of with fixed numbers.
    const int before = GamePictureList().Count();
    {
        TGamePictureCollection cursors(nullptr);
        cursors.Add();
        cursors.Add();
        // Two items bring a picture each, and the collection's default picture is the third.
        EXPECT_EQ(GamePictureList().Count(), before + 3);
    }
    EXPECT_EQ(GamePictureList().Count(), before);
}

TEST_F(GamePictureTest, CollectionCopiesNamesAndPictures) {
    TGamePictureCollection from(nullptr);
    const TColor colours[] = {clRed, clBlue};
    for (TColor colour : colours) {
        TGamePictureCollectionItem* item = from.Add();
        item->SetName(colour == clRed ? "arrow" : "busy");
        item->Picture()->Picture()->Assign(solidBitmap(2, 2, colour).get());
    }
    TGamePictureCollection cursors(nullptr);
    // One item is there beforehand. The count of 2 after Assign shows that the old items are
    // replaced; appending would give 3.
    cursors.Add();
    cursors.Assign(&from);
    ASSERT_EQ(cursors.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(cursors.Items(i)->Name(), from.Items(i)->Name());
        auto* bitmap = dynamic_cast<TBitmap*>(cursors.GetPicture(i)->Graphic());
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->Canvas()->Pixels(1, 1), colours[i]);
    }

    // An item's picture write copies.
    cursors.Items(0)->SetPicture(from.GetPicture(1));
    // Two different graphic objects with the same blue pixels: the item owns its copy, so it does
    // not depend on the source collection's image.
    EXPECT_NE(cursors.GetPicture(0)->Graphic(), from.GetPicture(1)->Graphic());
    EXPECT_EQ(dynamic_cast<TBitmap*>(cursors.GetPicture(0)->Graphic())->Canvas()->Pixels(0, 0),
              clBlue);

    Holder other;
    EXPECT_THROW(cursors.Items(0)->Assign(&other), EConvertError);
}

} // namespace
