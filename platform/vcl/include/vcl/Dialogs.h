#pragma once
// Messages to the user and the file dialogs.
#include "vcl/Component.h"
#include "vcl/Set.h"

#include <string>

namespace standin::vcl {

// A message box over the active window with the application's title as caption and an OK
// button.
void ShowMessage(const std::string& Msg);

enum class TOpenOption {
    ofReadOnly,
    ofOverwritePrompt, // asks before an existing file is replaced
    ofHideReadOnly,
    ofNoChangeDir, // the current directory stays where it was
    ofPathMustExist,
    ofFileMustExist,
    ofCreatePrompt,
};
using enum TOpenOption;
using TOpenOptions = TSet<TOpenOption>;

// The platform's save dialog with the component's settings. Filter is "description|pattern"
// pairs joined by '|'.
class TSaveDialog : public TComponent {
public:
    using TComponent::TComponent;

    std::string DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const std::string& Value) { FDefaultExt = Value; }
    std::string FileName() const { return FFileName; }
    void SetFileName(const std::string& Value) { FFileName = Value; }
    std::string Filter() const { return FFilter; }
    void SetFilter(const std::string& Value) { FFilter = Value; }
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int Value) { FFilterIndex = Value; }
    std::string Title() const { return FTitle; }
    void SetTitle(const std::string& Value) { FTitle = Value; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions Value) { FOptions = Value; }

    // Shows the dialog over the active window. True when the user chose a file: FileName and
    // FilterIndex are then the choice; False when cancelled, with both unchanged.
    bool Execute();

private:
    std::string FDefaultExt;
    std::string FFileName;
    std::string FFilter;
    int FFilterIndex = 1;
    std::string FTitle;
    TOpenOptions FOptions{ofHideReadOnly};
};

} // namespace standin::vcl
