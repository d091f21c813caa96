/*
 * Tests the registry that picks an editor for a property of an object, and the way the base editor
 * reads and writes values. Registrations are added one after another, and each new one either wins
 * or is shown not to fit. The registry outlives a single test, so the fixture empties it before
 * and after each one.
 */
#include <vcl/DesignIntf.h>

#include <gtest/gtest.h>

using namespace standin::vcl;

namespace {

struct TSource : TPersistent {
    std::string Filename;
};
struct TOtherSource : TPersistent {
    std::string Filename;
};

// Both accessors cast to TSource without a check, so they may run only on such an object. With a
// TOtherSource the tests use tagged editors, whose GetValue does not read the property.
TPropInfo filenameOf() {
    return {"Filename", TTypeKind::tkString,
            [](TPersistent* o) { return static_cast<TSource*>(o)->Filename; },
            [](TPersistent* o, const std::string& v) { static_cast<TSource*>(o)->Filename = v; }};
}

// Editors that say which registration made them.
template <int N> struct TTaggedEditor : TPropertyEditor {
    using TPropertyEditor::TPropertyEditor;
    std::string GetValue() override { return std::to_string(N); }
};

std::string chosen(const TPropInfo& prop, TPersistent* instance) {
    // A null result means that no registration fits.
    const TPropertyEditorClass editor = GetEditorClass(prop, instance);
    return editor ? editor({instance}, prop)->GetValue() : "none";
}

class DesignIntf : public ::testing::Test {
protected:
    void SetUp() override { ClearPropertyEditors(); }
    void TearDown() override { ClearPropertyEditors(); }
};

} // namespace

TEST_F(DesignIntf, TheMostSpecificFittingRegistrationGivesTheEditor) {
    TSource source;
    TOtherSource other;
    const TPropInfo prop = filenameOf();
    EXPECT_EQ(chosen(prop, &source), "none");
    RegisterPropertyEditor(TTypeKind::tkString, nullptr, "", &MakePropertyEditor<TTaggedEditor<1>>);
    EXPECT_EQ(chosen(prop, &source), "1");
    RegisterPropertyEditor<TSource, TTaggedEditor<2>>(TTypeKind::tkString, "");
    EXPECT_EQ(chosen(prop, &source), "2");
    // Registration 2 names TSource, so the unrelated class falls back to 1.
    EXPECT_EQ(chosen(prop, &other), "1");
    RegisterPropertyEditor(TTypeKind::tkString, nullptr, "FILENAME",
                           &MakePropertyEditor<TTaggedEditor<3>>);
    EXPECT_EQ(chosen(prop, &source), "3"); // a named property beats a named class
    RegisterPropertyEditor<TSource, TTaggedEditor<4>>(TTypeKind::tkInteger, "");
    EXPECT_EQ(chosen(prop, &source), "3"); // another type does not fit
    RegisterPropertyEditor<TSource, TTaggedEditor<5>>(TTypeKind::tkString, "Filename");
    EXPECT_EQ(chosen(prop, &source), "5"); // named property and class
    RegisterPropertyEditor<TSource, TTaggedEditor<6>>(TTypeKind::tkString, "Filename");
    EXPECT_EQ(chosen(prop, &source), "6"); // the later of equals
}

TEST_F(DesignIntf, TheBaseEditorShowsTheFirstValueAndWritesEveryObject) {
    TSource a, b;
    a.Filename = "Hero.bmp";
    // The value shown is read from a, the first in the list.
    TPropertyEditor editor({&a, &b}, filenameOf());
    EXPECT_EQ(editor.PropCount(), 2);
    EXPECT_EQ(editor.GetName(), "Filename");
    EXPECT_EQ(editor.GetValue(), "Hero.bmp");
    editor.SetValue("typed"); // typed text is not taken
    EXPECT_EQ(a.Filename, "Hero.bmp");
    // SetStrValue passes the text to every edited object, unlike SetValue of the base editor.
    editor.SetStrValue("");
    EXPECT_EQ(a.Filename, "");
    EXPECT_EQ(b.Filename, "");
    EXPECT_TRUE(editor.GetAttributes().Contains(TPropertyAttribute::paRevertable));
    EXPECT_FALSE(editor.GetAttributes().Contains(TPropertyAttribute::paDialog));
}
