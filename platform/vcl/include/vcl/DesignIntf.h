#pragma once
// Design time: the property editors a designer uses for published properties, and the services
// of the development environment. Nothing here runs in a finished program.
#include "vcl/Persistent.h"
#include "vcl/Set.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace standin::vcl {

enum class TTypeKind { tkInteger, tkString, tkClass };

// A published property as a designer reaches it: its name, its type and its accessors on an
// object of the class that publishes it. Only the accessors of its kind are set.
struct TPropInfo {
    std::string Name;
    TTypeKind Kind;
    std::string (*GetStr)(TPersistent* Instance) = nullptr;
    void (*SetStr)(TPersistent* Instance, const std::string& Value) = nullptr;
};

enum class TPropertyAttribute {
    paValueList, // offers a list of values (GetValues)
    paSubProperties,
    paDialog,      // offers a button that calls Edit
    paMultiSelect, // edits several objects at once
    paSortList,
    paReadOnly,
    paRevertable
};
using TPropertyAttributes = TSet<TPropertyAttribute>;

// Edits one property of one or more objects. The base shows the value as text, takes no typed
// text and offers no dialog.
class TPropertyEditor : public TObject {
public:
    TPropertyEditor(std::vector<TPersistent*> Components, const TPropInfo& Prop);

    virtual TPropertyAttributes GetAttributes() { return {TPropertyAttribute::paRevertable}; }
    virtual std::string GetValue();
    virtual void SetValue(const std::string&) {}
    virtual void Edit() {}

    const std::string& GetName() const { return FProp.Name; }
    int PropCount() const { return int(FComponents.size()); }
    TPersistent* GetComponent(int Index) const { return FComponents.at(size_t(Index)); }
    // The string value of the first object; writing sets it on every object being edited.
    std::string GetStrValue() const;
    void SetStrValue(const std::string& Value);

private:
    std::vector<TPersistent*> FComponents;
    TPropInfo FProp;
};

using TPropertyEditorClass = std::unique_ptr<TPropertyEditor> (*)(std::vector<TPersistent*>,
                                                                  const TPropInfo&);
template <class TEditor>
std::unique_ptr<TPropertyEditor> MakePropertyEditor(std::vector<TPersistent*> Components,
                                                    const TPropInfo& Prop) {
    return std::make_unique<TEditor>(std::move(Components), Prop);
}

// Whether an object is of the class an editor was registered for.
using TClassTest = bool (*)(TPersistent* Instance);
template <class T> bool IsInstanceOf(TPersistent* Instance) {
    return dynamic_cast<T*>(Instance) != nullptr;
}

// Registers EditorClass for the properties of kind PropertyType of objects of ComponentClass
// (any class when none), of the name PropertyName (any name when empty).
void RegisterPropertyEditor(TTypeKind PropertyType, TClassTest ComponentClass,
                            std::string_view PropertyName, TPropertyEditorClass EditorClass);
template <class TComponentClass, class TEditor>
void RegisterPropertyEditor(TTypeKind PropertyType, std::string_view PropertyName) {
    RegisterPropertyEditor(PropertyType, &IsInstanceOf<TComponentClass>, PropertyName,
                           &MakePropertyEditor<TEditor>);
}

// The editor for Prop of Instance: of the registrations that fit, one naming the property beats
// one that does not, then one naming a class beats one that does not, then the later one. Null
// when none fits.
TPropertyEditorClass GetEditorClass(const TPropInfo& Prop, TPersistent* Instance);
// Removes every registration (design hosts and tests start afresh).
void ClearPropertyEditors();

// The development environment's services for the project being designed. There is none at run
// time.
class TDesignEnvironment {
public:
    virtual ~TDesignEnvironment() = default;
    // The value of a project option, "OutputDir" for instance; may raise.
    virtual std::string ProjectOption(std::string_view Name) = 0;
};
TDesignEnvironment* DesignEnvironment();
void SetDesignEnvironment(TDesignEnvironment* Environment);

} // namespace standin::vcl
