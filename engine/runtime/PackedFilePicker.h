#pragma once
// Design time: the entry name of a TFileSource is chosen from its library's entries in a
// dialog instead of being typed.
#include <vcl/DesignIntf.h>

class TPackedFilePicker : public standin::vcl::TPropertyEditor {
public:
    using standin::vcl::TPropertyEditor::TPropertyEditor;

    // Shows the library's entries with the current one selected; the choice is written to
    // every object being edited unless the dialog was cancelled.
    void Edit() override;
    standin::vcl::TPropertyAttributes GetAttributes() override {
        return {standin::vcl::TPropertyAttribute::paDialog};
    }
    std::string GetValue() override { return GetStrValue(); }
};

// Makes TPackedFilePicker the editor of every string property of TFileSource. The runtime's
// start-up does this for every program that links it.
void RegisterPackedFilePicker();
