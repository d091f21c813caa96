// The open and save dialogs: the platform's own dialog with the folder's subfolders and the
// files its filter matches, a file name field, the filter list, and OK and Cancel. A typed
// folder or ".." opens that folder, a typed pattern filters; a name without an extension gets
// the default one. The flags ask for the prompts: an existing file to replace, a missing file
// to create. In a headless run the input script answers ("answer file <path>" or
// "answer file cancel"), the answer going through the same checks as a typed name; when
// nobody can answer the dialog is cancelled (or the run fails). OK fills the buffers and, unless
// OFN_NOCHANGEDIR (or the profile's dialogs.change_cwd) says no, makes the file's folder the
// current directory; Cancel leaves them untouched.
#include "FileNames.h"

#include <commdlg.h>
#include <machine/Machine.h>
#include <machine/PerMachine.h>
#include <kernel32/Paths.h>
#include <machine/RecordSize.h>
#include <user32/PlatformDialogs.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace standin::comdlg32 {
namespace {

// The dialog test finds the file list and the type list by the numbers 1120 and 1136, so changing
// those values breaks it.
enum Ids {
    kLookInLabel = 1091,
    kFolderText = 1092,
    kFileList = 1120,
    kNameLabel = 1090,
    kNameEdit = 1152,
    kTypeLabel = 1089,
    kTypeCombo = 1136,
};

// Set to zero at the start of run and to an error code where run fails. A cancelled dialog leaves
// it at zero, which is how a caller that gets FALSE tells cancelling from an error.
machine::PerMachine<DWORD> g_lastError;

// Bare names without their folder, both lists sorted without regard to case.
struct Listing {
    std::vector<std::string> folders;
    std::vector<std::string> files;
};

// False also when the path has no host counterpart. stat follows symbolic links, so a link to a
// folder counts as a folder.
bool isFolder(const std::string& windowsPath) {
    const auto host = kernel32::hostPath(windowsPath);
    struct stat st;
    return host && stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& windowsPath) {
    const auto host = kernel32::hostPath(windowsPath);
    struct stat st;
    return host && stat(host->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool lessIgnoringCase(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

// Subfolders are listed whatever the patterns say, so the user can still move around under a
// narrow filter. A folder that cannot be opened gives an empty listing rather than an error.
Listing listFolder(const std::string& folder, const std::vector<std::string>& patterns) {
    Listing out;
    const auto host = kernel32::hostPath(folder);
    DIR* dir = host ? opendir(host->c_str()) : nullptr;
    if (!dir) return out;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        // Entries that cannot be examined, such as a link whose target is gone, are left out.
        if (stat((*host + "/" + name).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            out.folders.push_back(name);
        } else if (S_ISREG(st.st_mode)) {
            // Stopping at the first match keeps a file from being listed twice when two patterns
            // fit it, as a.3d does with "*.3d;*.*".
            for (const std::string& p : patterns)
                if (matchesPattern(name, p)) {
                    out.files.push_back(name);
                    break;
                }
        }
    }
    closedir(dir);
    // readdir returns entries in no particular order.
    std::sort(out.folders.begin(), out.folders.end(), lessIgnoringCase);
    std::sort(out.files.begin(), out.files.end(), lessIgnoringCase);
    return out;
}

// The state of one dialog. It lives on the stack of run, and the dialog procedure reaches it
// through a pointer, so it must outlast the window. While the dialog is up ofn is just read; run
// writes the results back after OK.
struct FileDialog {
    OPENFILENAMEA* ofn = nullptr;
    bool save = false;
    std::vector<FileFilter> filters;
    std::vector<std::string> patterns; // what the list shows now
    std::string folder;                // Windows path
    std::string chosen;                // the full path OK chose
    // Counts from 0, while nFilterIndex in the caller's record counts from 1.
    int filterIndex = 0;
    // Ends up in the closing record: "chosen" by hand, "answered" by the script, or "unanswered".
    std::string how = "chosen";
};

// True for "C:" and "C:\". Folders come out of joinedPath without a trailing backslash unless they
// are a root, so the length is enough to tell.
bool isRoot(const std::string& folder) {
    return folder.size() <= 3 && folder.size() >= 2 && folder[1] == ':';
}

// Must follow a change of f.folder or f.patterns, since the list does not update itself. The rows
// are the parent, then the subfolders in brackets, then the files.
void refresh(HWND dialog, FileDialog& f) {
    SetDlgItemTextA(dialog, kFolderText, f.folder.c_str());
    const HWND list = GetDlgItem(dialog, kFileList);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    const Listing listing = listFolder(f.folder, f.patterns);
    if (!isRoot(f.folder)) SendMessageA(list, LB_ADDSTRING, 0, LPARAM("[..]"));
    for (const std::string& d : listing.folders)
        SendMessageA(list, LB_ADDSTRING, 0, LPARAM(("[" + d + "]").c_str()));
    for (const std::string& file : listing.files) {
        const LRESULT i = SendMessageA(list, LB_ADDSTRING, 0, LPARAM(file.c_str()));
        // fileDialogProc goes by this mark and not by the brackets, so a file really named "[x]"
        // is still treated as a file.
        SendMessageA(list, LB_SETITEMDATA, WPARAM(i), 1); // a file, not a folder
    }
}

// An index outside the filters, as when the caller gave none, falls back to showing every file.
// Choosing a filter also replaces a pattern typed earlier.
void usePatterns(HWND dialog, FileDialog& f, int index) {
    f.filterIndex = index;
    f.patterns = index >= 0 && size_t(index) < f.filters.size() ? f.filters[size_t(index)].patterns
                                                                : std::vector<std::string>{"*.*"};
    refresh(dialog, f);
}

// True just for Yes, so callers that show a plain OK box ignore the result. The box takes over the
// dialog's own caption.
bool ask(HWND dialog, const std::string& text, UINT type) {
    const char* caption = nullptr;
    char title[256] = "";
    GetWindowTextA(dialog, title, int(sizeof title));
    caption = title;
    return MessageBoxA(dialog, text.c_str(), caption, type) == IDYES;
}

// What OK does with a name typed (or answered): open a folder, filter, or end with a file.
void accept(HWND dialog, FileDialog& f, const std::string& typed) {
    // The early returns below leave the dialog open for another try; it ends just at the bottom,
    // once the checks have passed.
    std::string name = typed;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    if (name.empty()) return;
    // Tested before a path is built, because a pattern is not a file to look up. With C:\a open,
    // "sub\*.txt" moves to C:\a\sub and lists *.txt, while "*.txt" alone stays in C:\a.
    if (hasWildcard(name)) {
        f.patterns = {nameOf(name)};
        if (const std::string folder = folderOf(name); !folder.empty())
            f.folder = joinedPath(f.folder, folder);
        SetDlgItemTextA(dialog, kNameEdit, "");
        refresh(dialog, f);
        return;
    }
    std::string path = joinedPath(f.folder, name);
    // Comes before the default extension is added; otherwise "sub" would turn into "sub.3d" and
    // the folder could not be opened by typing its name. ".." also ends here, as joinedPath has
    // already resolved it to the parent.
    if (isFolder(path)) {
        f.folder = path;
        SetDlgItemTextA(dialog, kNameEdit, "");
        refresh(dialog, f);
        return;
    }
    path = withDefaultExtension(path, f.ofn->lpstrDefExt ? f.ofn->lpstrDefExt : "");
    const std::string title = nameOf(path);
    const DWORD flags = f.ofn->Flags;
    // Asked for whatever the flags say, when saving as well as when opening.
    if (!isFolder(folderOf(path))) {
        ask(dialog, path + "\nThe folder does not exist.\nCheck the path and try again.",
            MB_OK | MB_ICONWARNING);
        return;
    }
    const bool exists = isFile(path);
    // Comes before the create prompt, so when an open sets both flags a missing file is refused
    // without the question.
    if (!exists && !f.save && (flags & OFN_FILEMUSTEXIST)) {
        ask(dialog, title + "\nFile not found.\nCheck the file name and try again.",
            MB_OK | MB_ICONWARNING);
        return;
    }
    // Applies to opening and saving alike. Yes just lets the path through; no file is created
    // here.
    if (!exists && (flags & OFN_CREATEPROMPT) &&
        !ask(dialog, title + "\nThis file does not exist.\nDo you want to create it?",
             MB_YESNO | MB_ICONQUESTION))
        return;
    if (exists && f.save && (flags & OFN_OVERWRITEPROMPT) &&
        !ask(dialog, title + " already exists.\nDo you want to replace it?",
             MB_YESNO | MB_ICONWARNING))
        return;
    // Set before the dialog ends, because run treats IDOK with an empty path as a cancel.
    f.chosen = path;
    EndDialog(dialog, IDOK);
}

// Text longer than the buffer is cut to 519 characters.
std::string textOf(HWND dialog, int id) {
    char buffer[MAX_PATH * 2] = "";
    GetDlgItemTextA(dialog, id, buffer, int(sizeof buffer));
    return buffer;
}

// Turns the controls' notifications into accept, usePatterns or refresh. The state arrives with
// WM_INITDIALOG and is kept in the window's DWLP_USER slot for later messages.
INT_PTR CALLBACK fileDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        SetWindowLongA(hwnd, DWLP_USER, lParam);
        FileDialog& f = *reinterpret_cast<FileDialog*>(lParam);
        const HWND types = GetDlgItem(hwnd, kTypeCombo);
        // Added in the order of f.filters, so a position in the type list is also an index into
        // the filters.
        for (const FileFilter& filter : f.filters)
            SendMessageA(types, CB_ADDSTRING, 0, LPARAM(filter.name.c_str()));
        SendMessageA(types, CB_SETCURSEL, WPARAM(f.filterIndex), 0);
        usePatterns(hwnd, f, f.filterIndex);
        return TRUE;
    }
    auto* f = reinterpret_cast<FileDialog*>(GetWindowLongA(hwnd, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG find no state yet and go to the default handling.
    if (!f || msg != WM_COMMAND) return FALSE;
    const HWND list = GetDlgItem(hwnd, kFileList);
    switch (LOWORD(wParam)) {
    case IDOK:
        if (HIWORD(wParam) == BN_CLICKED) accept(hwnd, *f, textOf(hwnd, kNameEdit));
        return TRUE;
    case IDCANCEL:
        if (HIWORD(wParam) == BN_CLICKED) EndDialog(hwnd, IDCANCEL);
        return TRUE;
    case kTypeCombo:
        // Refilters when a selection is confirmed, not while the user moves through the open list.
        // lParam carries the combo box's handle.
        if (HIWORD(wParam) == CBN_SELENDOK)
            usePatterns(hwnd, *f, int(SendMessageA(HWND(lParam), CB_GETCURSEL, 0, 0)));
        return TRUE;
    case kFileList: {
        const LRESULT i = SendMessageA(list, LB_GETCURSEL, 0, 0);
        // With no row selected the list box answers with a negative value.
        if (i < 0) return TRUE;
        char item[MAX_PATH * 2] = "";
        // LB_GETTEXT takes no buffer size, so the length is checked first. It does not count the
        // NUL: 519 characters still fit, 520 do not.
        if (SendMessageA(list, LB_GETTEXTLEN, WPARAM(i), 0) >= LRESULT(sizeof item)) return TRUE;
        SendMessageA(list, LB_GETTEXT, WPARAM(i), LPARAM(item));
        const bool file = SendMessageA(list, LB_GETITEMDATA, WPARAM(i), 0) == 1;
        // One click on a folder leaves the name field as it was; it takes a double click to enter
        // the folder.
        if (HIWORD(wParam) == LBN_SELCHANGE && file) SetDlgItemTextA(hwnd, kNameEdit, item);
        if (HIWORD(wParam) == LBN_DBLCLK) {
            if (file) {
                // Goes through the same checks and prompts as a typed name.
                accept(hwnd, *f, item);
            } else {
                // Drops the brackets: "[sub]" is 5 characters, so 3 are taken from the second on,
                // giving "sub". "[..]" gives "..", which joinedPath resolves to the parent.
                const std::string folder(item + 1, std::strlen(item) - 2);
                f->folder = joinedPath(f->folder, folder);
                refresh(hwnd, *f);
            }
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Works from f alone and creates no window. The order of the controls matters: run fills in the
// name field as controls[4], so a control inserted before it would receive the text instead.
user32::DialogLayout fileDialogLayout(const FileDialog& f) {
    user32::DialogLayout d;
    d.name = f.save ? "save file" : "open file";
    d.caption = f.ofn->lpstrTitle ? f.ofn->lpstrTitle : (f.save ? "Save As" : "Open");
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d.exStyle = WS_EX_DLGMODALFRAME;
    d.client = {440, 300};
    d.focusId = kNameEdit;
    const DWORD child = WS_VISIBLE;
    // Rectangles are left, top, right, bottom. The type list reaches down to 342 in a client area
    // 300 high because a combo box's height includes its dropped list. SS_NOPREFIX lets a folder
    // name with '&' show as it is.
    d.controls = {
        {"STATIC", "Look in:", kLookInLabel, DWORD(child | SS_LEFT), 0, {10, 12, 90, 28}},
        {"STATIC", "", kFolderText, DWORD(child | SS_LEFT | SS_NOPREFIX), 0, {90, 12, 430, 28}},
        {"LISTBOX",
         "",
         kFileList,
         DWORD(child | WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY),
         0,
         {10, 34, 430, 200}},
        {"STATIC", "File &name:", kNameLabel, DWORD(child | SS_LEFT), 0, {10, 214, 100, 230}},
        {"EDIT",
         "",
         kNameEdit,
         DWORD(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL),
         0,
         {104, 210, 340, 232}},
        {"STATIC", "Files of &type:", kTypeLabel, DWORD(child | SS_LEFT), 0, {10, 246, 100, 262}},
        {"COMBOBOX",
         "",
         kTypeCombo,
         DWORD(child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST),
         0,
         {104, 242, 340, 342}},
        {"BUTTON",
         f.save ? "&Save" : "&Open",
         IDOK,
         DWORD(child | WS_TABSTOP | BS_DEFPUSHBUTTON),
         0,
         {350, 209, 430, 233}},
        {"BUTTON",
         "Cancel",
         IDCANCEL,
         DWORD(child | WS_TABSTOP | BS_PUSHBUTTON),
         0,
         {350, 241, 430, 265}},
    };
    return d;
}

// The initial name in lpstrFile (read within nMaxFile), and the folder to start in.
std::string initialName(const OPENFILENAMEA& ofn) {
    // A buffer without a NUL is read no further than nMaxFile.
    return std::string(ofn.lpstrFile, strnlen(ofn.lpstrFile, ofn.nMaxFile));
}

std::string currentFolder() {
    char buffer[MAX_PATH * 4] = "";
    const DWORD n = GetCurrentDirectoryA(DWORD(sizeof buffer), buffer);
    // A buffer that is too small makes the call return the size it needs, which is not below the
    // buffer's size; that case and a failure both fall back to C:\.
    return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string("C:\\");
}

// Checks the caller's record, builds the dialog's state, runs the dialog, and writes the results
// back once they are known to fit. On the FALSE returns the caller's record is unchanged.
BOOL run(OPENFILENAMEA* ofn, bool save) {
    machine::Machine& m = machine::Machine::current();
    g_lastError.get() = 0;
    if (m.takeFault(save ? "GetSaveFileNameA" : "GetOpenFileNameA")) {
        g_lastError.get() = CDERR_INITIALIZATION;
        return FALSE;
    }
    static constexpr machine::RecordSize size{"OPENFILENAMEA", "lStructSize",
                                              "OPENFILENAME_SIZE_VERSION_400",
                                              OPENFILENAME_SIZE_VERSION_400};
    // The null test comes first because the size check reads the record. Both cases report the
    // same error.
    if (!ofn || !machine::sizeFieldOk(save ? "GetSaveFileNameA" : "GetOpenFileNameA", size,
                                      ofn->lStructSize)) {
        g_lastError.get() = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
        g_lastError.get() = CDERR_INITIALIZATION;
        return FALSE;
    }
    FileDialog f;
    f.ofn = ofn;
    f.save = save;
    f.filters = parseFilters(ofn->lpstrFilter);
    // Turns the 1-based index into a 0-based one: 2 becomes 1. Zero, or an index past the last
    // filter, selects the first.
    f.filterIndex = ofn->nFilterIndex > 0 && ofn->nFilterIndex <= f.filters.size()
                        ? int(ofn->nFilterIndex) - 1
                        : 0;
    const std::string initial = initialName(*ofn);
    const std::string here = currentFolder();
    // The caller's initial folder wins, then the folder part of the initial name, then the current
    // directory. A relative folder is taken from the current directory.
    f.folder = ofn->lpstrInitialDir && *ofn->lpstrInitialDir
                   ? joinedPath(here, ofn->lpstrInitialDir)
               : folderOf(initial).empty() ? joinedPath(here, "")
                                           : joinedPath(here, folderOf(initial));
    char flags[16];
    std::snprintf(flags, sizeof flags, "0x%X", unsigned(ofn->Flags));
    // Written before the window exists, so a dialog later cancelled or failed still shows what was
    // asked for.
    m.record("file", std::string(save ? "save" : "open") + " flags=" + flags +
                         " filter=" + machine::quoted(filterText(f.filters)) +
                         " defext=" + machine::quoted(ofn->lpstrDefExt ? ofn->lpstrDefExt : "") +
                         " initial=" + machine::quoted(initial) +
                         " folder=" + machine::quoted(f.folder));

    user32::DialogLayout layout = fileDialogLayout(f);
    // The field shows the name alone; its folder, if it gave one, has already been considered for
    // f.folder.
    layout.controls[4].text = nameOf(initial);
    const HWND dialog = user32::createDialog(layout, nullptr, ofn->hwndOwner, fileDialogProc,
                                             reinterpret_cast<LPARAM>(&f));
    if (!dialog) {
        g_lastError.get() = CDERR_INITIALIZATION;
        return FALSE;
    }
    user32::ModalHooks hooks;
    // Uses up one scripted answer and returns false when none is waiting. The answer leaves the
    // queue before it is tried, so a name that accept turns down is not tried again and the next
    // turn moves on to the following answer.
    hooks.turn = [&](HWND d) {
        auto& answers = m.automation().answers("file");
        if (answers.empty()) return false;
        const std::vector<std::string> answer = std::move(answers.front());
        answers.pop_front();
        f.how = "answered";
        if (strcasecmp(answer[0].c_str(), "cancel") == 0) {
            EndDialog(d, IDCANCEL);
            return true;
        }
        SetDlgItemTextA(d, kNameEdit, answer[0].c_str());
        accept(d, f, answer[0]);
        return true;
    };
    // Under "fail" the run is ended through terminate; with other settings the dialog counts as
    // cancelled.
    hooks.unanswered = [&](HWND d) {
        if (m.profile().text("automation.unanswered") == "fail")
            m.automation().terminate(machine::Automation::kExitScriptFailed,
                                     "a file dialog was not answered");
        f.how = "unanswered";
        EndDialog(d, IDCANCEL);
    };
    const INT_PTR result = user32::runModal(dialog, ofn->hwndOwner, hooks);
    if (result != IDOK || f.chosen.empty()) {
        m.record("file", "cancel " + f.how);
        return FALSE;
    }
    const std::string title = nameOf(f.chosen);
    // One is added for the NUL: "a.3d" needs 5 bytes. Both buffers are checked before either is
    // written, so a title that does not fit leaves the path buffer alone too.
    if (f.chosen.size() + 1 > ofn->nMaxFile ||
        (ofn->lpstrFileTitle && title.size() + 1 > ofn->nMaxFileTitle)) {
        g_lastError.get() = FNERR_BUFFERTOOSMALL;
        m.record("file", "too long " + machine::quoted(f.chosen));
        return FALSE;
    }
    std::memcpy(ofn->lpstrFile, f.chosen.c_str(), f.chosen.size() + 1);
    if (ofn->lpstrFileTitle) std::memcpy(ofn->lpstrFileTitle, title.c_str(), title.size() + 1);
    // For C:\a\cube.3d, 12 characters with a 7 character name, the name starts at 5 and the
    // extension at 10.
    ofn->nFileOffset = WORD(f.chosen.size() - title.size());
    ofn->nFileExtension = WORD(extensionOffset(f.chosen));
    ofn->nFilterIndex = DWORD(f.filterIndex + 1);
    // Comes after the size check, so a buffer that is too small does not move the current
    // directory.
    if (!(ofn->Flags & OFN_NOCHANGEDIR) && m.profile().flag("dialogs.change_cwd", true))
        SetCurrentDirectoryA(folderOf(f.chosen).c_str());
    m.record("file", "ok " + machine::quoted(f.chosen) + " " + f.how);
    return TRUE;
}

} // namespace

} // namespace standin::comdlg32

BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA lpofn) {
    return standin::comdlg32::run(lpofn, false);
}

BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA lpofn) {
    return standin::comdlg32::run(lpofn, true);
}

// Reading the code does not clear it; it stays until the next dialog call on the same machine.
DWORD WINAPI CommDlgExtendedError() {
    return standin::comdlg32::g_lastError.get();
}
