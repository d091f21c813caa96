/*
 * Shows the document's file dialogs, caption and message boxes. One OPENFILENAMEA serves both open
 * and save: InitFileDialog must run first, as it alone sets the size, filter and buffer limits,
 * and runDialog then changes only owner, buffers and flags.
 */
#include "DocumentDialogs.h"

#include "ViewerIds.h"

#include <commdlg.h>

#include <cstdio>

namespace {

OPENFILENAMEA g_FileDialog;
const char kProgramName[] = "kD tree demo";
// Room for a title of 511 characters with the fixed texts here: the save prompt needs 24 + 511 + 1
// characters and the terminator, 537 in all. Anything longer is cut by snprintf.
constexpr int kTextSize = 576;

const char* titleOrUntitled(const char* title) {
    return title && *title ? title : "untitled";
}

// The format's one %s replaced by the title, taken as it is (a '%' in it is no directive).
void formatWithTitle(char* text, size_t size, const char* format, const char* title) {
    std::snprintf(text, size, format, titleOrUntitled(title));
}

BOOL runDialog(HWND window, char* path, char* title, DWORD flags,
               BOOL(WINAPI* dialog)(LPOPENFILENAMEA)) {
    g_FileDialog.hwndOwner = window;
    g_FileDialog.lpstrFile = path;
    g_FileDialog.lpstrFileTitle = title;
    g_FileDialog.Flags = flags;
    return dialog(&g_FileDialog);
}

} // namespace

void InitFileDialog(HWND window) {
    g_FileDialog = {};
    // The structure size without the members appended for Windows 2000.
    g_FileDialog.lStructSize = OPENFILENAME_SIZE_VERSION_400;
    g_FileDialog.hwndOwner = window;
    g_FileDialog.lpstrFilter = "3D Files (*.3D)\0*.3d\0\0";
    // These limits are promises about the callers' buffers: path must hold MAX_PATH characters and
    // title 512.
    g_FileDialog.nMaxFile = MAX_PATH;
    g_FileDialog.nMaxFileTitle = 512;
    g_FileDialog.lpstrDefExt = "3d";
}

BOOL ShowOpenFileDialog(HWND window, char* path, char* title) {
    // OFN_CREATEPROMPT lets the user confirm a name that does not exist yet, so a chosen path may
    // have no file behind it.
    return runDialog(window, path, title, OFN_HIDEREADONLY | OFN_CREATEPROMPT, GetOpenFileNameA);
}

BOOL ShowSaveFileDialog(HWND window, char* path, char* title) {
    return runDialog(window, path, title, OFN_OVERWRITEPROMPT, GetSaveFileNameA);
}

void SetWindowCaption(HWND window, const char* title) {
    char caption[kTextSize];
    std::snprintf(caption, sizeof caption, "%s - %s", kProgramName, titleOrUntitled(title));
    SetWindowTextA(window, caption);
}

void ShowFileMessage(HWND window, const char* format, const char* title) {
    char text[kTextSize];
    formatWithTitle(text, sizeof text, format, title);
    MessageBoxA(window, text, kProgramName, MB_ICONWARNING);
}

int AskAboutSave(HWND window, const char* title) {
    char text[kTextSize];
    formatWithTitle(text, sizeof text, "Save current changes in %s?", title);
    const int answer = MessageBoxA(window, text, kProgramName, MB_YESNOCANCEL | MB_ICONQUESTION);
    // SendMessageA returns only after the save command has been handled; its result 0 means not
    // saved, and turning that into IDCANCEL keeps the caller from discarding the changes.
    if (answer == IDYES && SendMessageA(window, WM_COMMAND, IDM_SAVE, 0) == 0) return IDCANCEL;
    return answer;
}
