/*
 * Picks the editor class for a property from a list of registrations and gives editors access to
 * the property's text. A registration names a property kind and may narrow it by component class
 * and property name; GetEditorClass takes the closest match. An editor reads from the first of its
 * components but writes to all of them.
 */
#include "vcl/Conversions.h"
#include "vcl/DesignIntf.h"

namespace standin::vcl {
namespace {

struct Registration {
    TTypeKind type;
    TClassTest componentClass;
    std::string propertyName;
    TPropertyEditorClass editor;
};

// Built on first use, so editors can be registered during static initialisation in whatever order
// that runs.
std::vector<Registration>& registrations() {
    static std::vector<Registration> list;
    return list;
}

TDesignEnvironment*& environment() {
    static TDesignEnvironment* current = nullptr;
    return current;
}

} // namespace

TPropertyEditor::TPropertyEditor(std::vector<TPersistent*> Components, const TPropInfo& Prop)
    : FComponents(std::move(Components)), FProp(Prop) {}

std::string TPropertyEditor::GetValue() {
    return FProp.GetStr ? GetStrValue() : "(unknown)";
}

std::string TPropertyEditor::GetStrValue() const {
    return FComponents.empty() || !FProp.GetStr ? std::string() : FProp.GetStr(FComponents[0]);
}

void TPropertyEditor::SetStrValue(const std::string& Value) {
    if (!FProp.SetStr) return;
    for (TPersistent* c : FComponents) FProp.SetStr(c, Value);
}

void RegisterPropertyEditor(TTypeKind PropertyType, TClassTest ComponentClass,
                            std::string_view PropertyName, TPropertyEditorClass EditorClass) {
    registrations().push_back(
        {PropertyType, ComponentClass, std::string(PropertyName), EditorClass});
}

TPropertyEditorClass GetEditorClass(const TPropInfo& Prop, TPersistent* Instance) {
    TPropertyEditorClass best = nullptr;
    int bestScore = -1;
    for (const Registration& r : registrations()) {
        if (r.type != Prop.Kind) continue;
        if (r.componentClass && !r.componentClass(Instance)) continue;
        if (!r.propertyName.empty() && !SameText(r.propertyName, Prop.Name)) continue;
        // A name counts 2 and a class test 1, so a name alone beats a class alone and both
        // together make 3. On equal scores the later registration wins, which lets it override an
        // earlier one.
        const int score = (r.propertyName.empty() ? 0 : 2) + (r.componentClass ? 1 : 0);
        if (score >= bestScore) best = r.editor, bestScore = score;
    }
    return best;
}

void ClearPropertyEditors() {
    registrations().clear();
}

TDesignEnvironment* DesignEnvironment() {
    return environment();
}

void SetDesignEnvironment(TDesignEnvironment* Environment) {
    environment() = Environment;
}

} // namespace standin::vcl
