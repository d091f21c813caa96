/*
 * These tests pin down the index, ownership and error rules of the list, string list and
 * collection classes. Plain lists are driven by index and pointer, and a string list is also
 * checked for the text it builds and the objects tied to its lines. The collection tests use a
 * small item type that records its name when destroyed, so the order of deletion can be read from
 * a vector. That vector is reached through a static pointer, which a test sets before it deletes
 * anything and clears before the vector goes.
 */
#include <vcl/Classes.h>
#include <vcl/SysUtils.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace standin::vcl;

TEST(List, IndexesOutsideTheListRaiseTheListIndexError) {
    TList list;
    int a, b;
    EXPECT_EQ(list.Add(&a), 0);
    EXPECT_EQ(list.Add(&b), 1);
    // The list is now b, a, b. The first Remove takes index 0 and leaves a, b; the next finds b at
    // 1; the third finds none and gives -1.
    list.Insert(0, &b);
    EXPECT_EQ(list.IndexOf(&b), 0);
    EXPECT_EQ(list.Remove(&b), 0);
    EXPECT_EQ(list.Remove(&b), 1);
    EXPECT_EQ(list.Remove(&b), -1);
    // Only a is left, so -1 and 1 are the nearest indexes on either side of the valid range.
    for (int bad : {-1, 1}) {
        try {
            list.Delete(bad);
            FAIL() << bad;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(bad) + ")");
        }
    }
    EXPECT_THROW(list.Insert(2, &a), EListError);
    // A capacity below the count is refused rather than dropping the remaining element.
    EXPECT_THROW(list.SetCapacity(0), EListError);
    list.SetCapacity(10);
    EXPECT_GE(list.Capacity(), 10);
    EXPECT_EQ(list.Count(), 1);
}

TEST(StringList, LookUpIgnoresCaseAndFindsTheFirstAndObjectsStayAttached) {
    TStringList list;
    TObject first, second;
    list.AddObject("Hero.bmp", &first);
    list.AddObject("hero.BMP", &second);
    EXPECT_EQ(list.IndexOf("HERO.BMP"), 0);
    // The whole string has to match; a leading part is not enough.
    EXPECT_EQ(list.IndexOf("hero"), -1);
    // Inserting at the front moves both older lines down by one, and their objects move with them.
    list.Insert(0, "Top");
    EXPECT_EQ(list.Objects(1), &first);
    list.SetStrings(1, "Renamed");
    EXPECT_EQ(list.Objects(1), &first);
    EXPECT_EQ(list.IndexOfObject(&second), 2);
    EXPECT_THROW(list.Strings(3), EListError);
    EXPECT_THROW(list.SetObjects(-1, nullptr), EListError);

    TStringList copy;
    copy.Add("old");
    copy.Assign(&list);
    EXPECT_EQ(copy.Text(), "Top\r\nRenamed\r\nhero.BMP\r\n");
    EXPECT_EQ(copy.Objects(2), &second);
}

TEST(StringList, TextSplitsOnEveryLineEndAndEndsEachLineWithCrLf) {
    TStringList list;
    // The pair CR LF counts as one line end, and the last line counts although nothing ends it.
    list.SetText("a\r\nb\nc\rd");
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\nd\r\n");
    list.SetText("");
    EXPECT_EQ(list.Count(), 0);
    // Each LF ends an empty line, and nothing follows the second, so there are two lines and not
    // three.
    list.SetText("\n\n");
    EXPECT_EQ(list.Count(), 2);
}

namespace {

// The default name shows whether an item was ever assigned to.
struct TNamed : TCollectionItem {
    using TCollectionItem::TCollectionItem;
    std::string Name = "Untitled";
    static inline std::vector<std::string>* freed = nullptr;
    ~TNamed() override {
        if (freed) freed->push_back(Name);
    }
    void Assign(TPersistent* Source) override {
        auto* s = dynamic_cast<TNamed*>(Source);
        // A source that is null, of another type or named "refuse" goes to the base class, which
        // raises the conversion error the test expects.
        if (!s || s->Name == "refuse") return TCollectionItem::Assign(Source);
        Name = s->Name;
    }
    std::string GetDisplayName() override { return Name; }
};

// The caller owns the collection. The cast holds because the collection creates its items from the
// class given here.
TCollection* named(std::initializer_list<const char*> names) {
    auto* c = new TCollection(TCollectionItemClass::Of<TNamed>());
    for (const char* n : names) static_cast<TNamed*>(c->Add())->Name = n;
    return c;
}

} // namespace

TEST(Collection, AssignEmptiesThenCopiesItemByItemAndKeepsWhatItAddedBeforeAnError) {
    std::unique_ptr<TCollection> source(named({"arrow", "hand"})), dest(named({"old"}));
    dest->Assign(source.get());
    ASSERT_EQ(dest->Count(), 2);
    EXPECT_EQ(dest->Items(1)->GetDisplayName(), "hand");

    std::unique_ptr<TCollection> bad(named({"refuse"}));
    EXPECT_THROW(dest->Assign(bad.get()), EConvertError);
    ASSERT_EQ(dest->Count(), 1);
    // The old item was removed and a new one added before its Assign failed, so one item with the
    // default name stays behind.
    EXPECT_EQ(dest->Items(0)->GetDisplayName(), "Untitled");
}

TEST(Collection, ItemsLeaveWhenFreedAndGoLastFirstWithTheirCollection) {
    std::vector<std::string> freed;
    TNamed::freed = &freed;
    auto* c = named({"a", "b", "c"});
    delete c->Items(1);
    EXPECT_EQ(c->Items(1)->Index(), 1);
    // After b is deleted the items are a, c; moving c to the front gives c, a. Freeing from the
    // end then records a before c.
    c->Items(1)->SetIndex(0);
    EXPECT_EQ(c->Items(0)->GetDisplayName(), "c");
    EXPECT_EQ(c->Items(0)->Collection(), c);
    EXPECT_THROW(c->Items(2), EListError);
    delete c;
    EXPECT_EQ(freed, (std::vector<std::string>{"b", "a", "c"}));
    // Items destroyed later would otherwise write into a vector that no longer exists.
    TNamed::freed = nullptr;
}
