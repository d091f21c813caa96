/*
 * Shows the platform's save dialog with the component's properties and takes the user's choice
 * back into them. Execute turns the filter and options into the platform's forms, lends its own
 * buffer for the file name and copies name and filter index back when the user confirms.
 */
#include "vcl/Dialogs.h"

#include <windows.h>

#include <commdlg.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace standin::vcl {

namespace {

// "a|b|c|d" as the platform takes it: "a\0b\0c\0d\0\0".
std::string filterPairs(const std::string& Filter) {
    if (Filter.empty()) return {};
    std::string pairs = Filter;
    std::replace(pairs.begin(), pairs.end(), '|', '\0');
    // One null ends the last string and the other ends the list, so a|b becomes a, null, b, null,
    // null.
    pairs.append(2, '\0');
    return pairs;
}

DWORD optionFlags(TOpenOptions Options) {
    static constexpr std::pair<TOpenOption, DWORD> flags[] = {
        {ofReadOnly, OFN_READONLY},           {ofOverwritePrompt, OFN_OVERWRITEPROMPT},
        {ofHideReadOnly, OFN_HIDEREADONLY},   {ofNoChangeDir, OFN_NOCHANGEDIR},
        {ofPathMustExist, OFN_PATHMUSTEXIST}, {ofFileMustExist, OFN_FILEMUSTEXIST},
        {ofCreatePrompt, OFN_CREATEPROMPT},
    };
    DWORD result = 0;
    for (const auto& [option, flag] : flags)
        if (Options.Contains(option)) result |= flag;
    return result;
}

} // namespace

bool TSaveDialog::Execute() {
    const std::string filter = filterPairs(FFilter);
    // The dialog writes its answer over the initial name, so the buffer holds at least MAX_PATH
    // characters. An initial name of 300 characters gets 301, with room for its null.
    std::vector<char> file(std::max<size_t>(MAX_PATH, FFileName.size() + 1), '\0');
    std::copy(FFileName.begin(), FFileName.end(), file.begin());
    OPENFILENAMEA ofn{};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400;
    ofn.hwndOwner = GetActiveWindow();
    ofn.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = DWORD(std::max(FFilterIndex, 0));
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = DWORD(file.size());
    ofn.lpstrTitle = FTitle.empty() ? nullptr : FTitle.c_str();
    ofn.lpstrDefExt = FDefaultExt.empty() ? nullptr : FDefaultExt.c_str();
    ofn.Flags = optionFlags(FOptions);
    // On cancel or failure the file name and filter index keep their old values.
    if (!GetSaveFileNameA(&ofn)) return false;
    FFileName = file.data();
    FFilterIndex = int(ofn.nFilterIndex);
    return true;
}

} // namespace standin::vcl
