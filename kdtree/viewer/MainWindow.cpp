/*
 * Handles the main window's messages and turns menu commands into changes of the document, the
 * render modes and the Direct3D environment. WinProc passes WM_COMMAND to command; a case that
 * breaks goes on to DefWindowProcA, while one that returns keeps the message to itself. The flags
 * g_Active, g_Ready and g_Windowed decide whether a message may touch the environment. Dialogs for
 * the device and About, the menu loop and changes of window or screen mode are bracketed by pause
 * and resume, which must stay paired on every path.
 */
#include "MainWindow.h"

#include "BuildKdTree.h"
#include "D3DEnum.h"
#include "Document.h"
#include "DocumentDialogs.h"
#include "Environment.h"
#include "Input.h"
#include "Reveal.h"
#include "SceneFile.h"
#include "Steering.h"
#include "ViewerIds.h"
#include "ViewerState.h"

namespace {

void pause() {
    Env_Pause(TRUE);
}

void resume() {
    Env_Pause(FALSE);
}

void emptyDocument() {
    g_FilePath[0] = '\0';
    g_FileTitle[0] = '\0';
}

// Moves a group's check mark from the item in item to newItem.
void checkItem(HWND window, int& item, int newItem) {
    const HMENU menu = GetMenu(window);
    // Unchecking comes first, so choosing the item that is already checked leaves it checked.
    CheckMenuItem(menu, UINT(item), MF_UNCHECKED);
    item = newItem;
    CheckMenuItem(menu, UINT(item), MF_CHECKED);
}

int fillItemOf(int32_t fillMode) {
    switch (fillMode) {
    case 1:
        return IDM_POINT;
    case 2:
        return IDM_WIREFRAME;
    case 3:
        return IDM_SOLID;
    case 4:
        return IDM_TEXTURED;
    default:
        // No menu item has this value here: openDocument takes 0 as "leave the check mark alone".
        return 0;
    }
}

int cullItemOf(int32_t cullMode) {
    switch (cullMode) {
    case 1:
        return IDM_NOCULLING;
    case 2:
        return IDM_CWCULLING;
    case 3:
        return IDM_CCWCULLING;
    default:
        return 0;
    }
}

bool cancelledBySavePrompt(HWND window) {
    // An unmodified document is never asked about, and only Cancel stops the caller; any other
    // answer lets it go on.
    return g_Modified && AskAboutSave(window, g_FileTitle) == IDCANCEL;
}

void saveWindowRect(HWND window) {
    // A full-screen rectangle must not replace the one remembered for windowed mode.
    if (g_Windowed) GetWindowRect(window, &g_WindowRect);
}

// Gives 1 only after a successful write. A cancelled dialog gives 0 and leaves the caption and
// g_Modified alone.
LRESULT saveAs(HWND window) {
    if (!ShowSaveFileDialog(window, g_FilePath, g_FileTitle)) return 0;
    SetWindowCaption(window, g_FileTitle);
    if (Write3DFile(window, g_FilePath)) {
        g_Modified = 0;
        return 1;
    }
    ShowFileMessage(window, "Could not write file %s", g_FileTitle);
    return 0;
}

LRESULT save(HWND window) {
    if (g_FilePath[0]) {
        if (Write3DFile(window, g_FilePath)) {
            g_Modified = 0;
            return 1;
        }
        ShowFileMessage(window, "Could not write file %s", g_FileTitle);
    }
    // Reached for a document without a path and after a failed write, so the user can choose
    // another place.
    return saveAs(window);
}

void newDocument(HWND window) {
    // Asked before anything changes, so Cancel leaves the document, the caption and the check
    // marks as they were.
    if (cancelledBySavePrompt(window)) return;
    g_Modified = 0;
    g_WantDefaultScene = 1;
    emptyDocument();
    SetWindowCaption(window, g_FileTitle);
    checkItem(window, g_FillModeItem, IDM_WIREFRAME);
    checkItem(window, g_CullModeItem, IDM_CCWCULLING);
    Env_Change(window);
}

void openDocument(HWND window) {
    if (cancelledBySavePrompt(window)) return;
    if (!ShowOpenFileDialog(window, g_FilePath, g_FileTitle)) return;
    if (Read3DFile(window, g_FilePath)) {
        if (const int item = fillItemOf(g_RenderModes->fillMode))
            checkItem(window, g_FillModeItem, item);
        if (const int item = cullItemOf(g_RenderModes->cullMode))
            checkItem(window, g_CullModeItem, item);
    } else {
        // The message needs the title, so it is shown before emptyDocument clears it. A failed
        // read thus ends in an untitled document.
        ShowFileMessage(window, "Could not read file %s!", g_FileTitle);
        emptyDocument();
    }
    SetWindowCaption(window, g_FileTitle);
    g_Modified = 0;
    Env_Change(window);
}

void changeDevice(HWND window) {
    g_RecenterCursor = 1;
    pause();
    saveWindowRect(window);
    // Any result but 1 keeps the present device; resume below runs either way.
    if (D3DEnum_RunDeviceDialog(window, g_Windowed) == 1) {
        D3DEnum_Driver* driver = nullptr;
        D3DEnum_Device* device = nullptr;
        D3DEnum_GetSelection(&driver, &device);
        // Set before Env_Change, so the environment changes with the chosen device's screen mode
        // already in place.
        g_Windowed = device->windowed;
        Env_Change(window);
    }
    resume();
}

void toggleFullScreen(HWND window) {
    if (!g_Active || !g_Ready) return;
    g_RecenterCursor = 1;
    pause();
    // Must precede the flip below, since saveWindowRect looks at g_Windowed: later it would skip
    // the window's rectangle and store the full-screen one.
    saveWindowRect(window);
    g_Windowed = !g_Windowed;
    Env_Change(window);
    resume();
}

void about(HWND window) {
    pause();
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongA(window, GWL_HINSTANCE));
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_ABOUT), window, AboutDialogProc, 0);
    resume();
}

// A command's result, or -1 for one that goes on to DefWindowProcA.
LRESULT command(HWND window, int id) {
    switch (id) {
    case IDM_NEW:
        newDocument(window);
        return 0;
    case IDM_OPEN:
        openDocument(window);
        return 0;
    case IDM_SAVE:
        return save(window);
    case IDM_SAVEAS:
        return saveAs(window);
    case IDM_POINT:
    case IDM_SOLID:
    case IDM_WIREFRAME:
    case IDM_TEXTURED:
        checkItem(window, g_FillModeItem, id);
        Env_Change(window);
        return 0;
    case IDM_CWCULLING:
    case IDM_CCWCULLING:
    case IDM_NOCULLING:
        checkItem(window, g_CullModeItem, id);
        Env_Change(window);
        return 0;
    case IDM_CHANGEDEVICE:
        changeDevice(window);
        return 0;
    case IDM_TOGGLEFULLSCREEN:
        toggleFullScreen(window);
        return 0;
    case IDM_ABOUT:
        about(window);
        return 0;
    case IDM_EXIT:
        // Goes through WM_CLOSE, so leaving by the menu gets the same save prompt as the close
        // box.
        SendMessageA(window, WM_CLOSE, 0, 0);
        return 0;
    case IDM_BUILDKDTREE:
        return BuildKdTree();
    default:
        return -1;
    }
}

// The window or its size changed while rendering: the environment follows, paused.
void followWindow(HWND window, bool rebuild, LPARAM origin) {
    g_RecenterCursor = 1;
    pause();
    // Needs no test of g_Windowed, as both callers have made it.
    GetWindowRect(window, &g_WindowRect);
    // A new size takes the whole Env_Change, a move only a new origin. The coordinates are read as
    // signed because a window can lie left of or above the primary monitor.
    if (rebuild)
        Env_Change(window);
    else
        g_Framework->SetWindowOrigin(GET_X_LPARAM(origin), GET_Y_LPARAM(origin));
    resume();
    AcquireInputDevices(window);
}

void paletteChanged() {
    if (!g_Framework || !g_Framework->palette) return;
    if (g_Framework->backBuffer->SetPalette(g_Framework->palette) == DDERR_SURFACELOST)
        g_Framework->RestoreLostSurfaces();
}

} // namespace

LRESULT CALLBACK WinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        InitFileDialog(window);
        break;
    case WM_DESTROY:
        Env_Cleanup(window);
        ReleaseInputDevices();
        PostQuitMessage(0);
        break;
    case WM_MOVE:
        g_Active = 1;
        if (g_Ready && g_Windowed && !IsIconic(window) && g_Framework)
            followWindow(window, false, lParam);
        break;
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED || wParam == SIZE_MAXHIDE) {
            g_Active = 0;
        } else {
            g_Active = 1;
            if (g_Ready && g_Windowed) followWindow(window, true, lParam);
        }
        break;
    case WM_ACTIVATE:
        // Activation by a click counts as inactive for now; WM_MOUSEMOVE sets g_Active once the
        // cursor is inside the client area.
        if (LOWORD(wParam) == WA_INACTIVE || LOWORD(wParam) == WA_CLICKACTIVE)
            g_Active = 0;
        else
            g_Active = IsIconic(window) ? 0 : 1;
        g_RecenterCursor = 1;
        AcquireInputDevices(window);
        break;
    case WM_ACTIVATEAPP:
        g_Active = wParam ? 1 : 0;
        g_RecenterCursor = 1;
        break;
    case WM_PAINT:
        if (g_Framework) {
            if (g_Ready || g_Windowed)
                g_Framework->Present();
            else
                g_Framework->ShowGdiSurface(TRUE);
        }
        // DefWindowProcA must still see WM_PAINT: it validates the update region, and without that
        // the message would keep coming.
        break;
    case WM_CLOSE:
        if (!cancelledBySavePrompt(window)) DestroyWindow(window);
        // Returned after Cancel too, because DefWindowProcA would destroy the window on WM_CLOSE.
        return 0;
    case WM_QUERYENDSESSION:
        // 0 refuses the end of the session, 1 agrees to it.
        return cancelledBySavePrompt(window) ? 0 : 1;
    case WM_GETMINMAXINFO:
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {100, 100};
        break;
    case WM_DISPLAYCHANGE:
        if (g_Active && g_Ready && g_Framework) {
            g_RecenterCursor = 1;
            pause();
            saveWindowRect(window);
            g_Framework->RestoreLostSurfaces();
            resume();
        }
        break;
    case WM_COMMAND: {
        const LRESULT result = command(window, LOWORD(wParam));
        // Zero and above are finished commands; -1 falls through to the default handling.
        if (result >= 0) return result;
        break;
    }
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of wParam itself, so they are masked off before the
        // comparison.
        if ((wParam & 0xFFF0) == SC_MAXIMIZE) g_Maximized = 1;
        if ((wParam & 0xFFF0) == SC_RESTORE) g_Maximized = 0;
        break;
    case WM_TIMER:
        if (g_Active && g_Ready && g_RevealActive) Reveal_Tick();
        break;
    case WM_MOUSEMOVE:
        if (!g_Active) {
            g_CursorX = GET_X_LPARAM(lParam);
            g_CursorY = GET_Y_LPARAM(lParam);
            RECT client;
            GetClientRect(window, &client);
            // The right and bottom edges lie outside the client area: a width of 640 accepts x
            // from 0 to 639.
            if (client.left <= g_CursorX && g_CursorX <= client.right - 1 &&
                client.top <= g_CursorY && g_CursorY <= client.bottom - 1) {
                g_Active = 1;
                AcquireInputDevices(window);
            }
        }
        break;
    case WM_ENTERMENULOOP:
        pause();
        break;
    case WM_EXITMENULOOP:
        resume();
        break;
    case WM_PALETTECHANGED:
        // The window's own palette change is ignored; answering it would set off the next one.
        if (reinterpret_cast<HWND>(wParam) != window) paletteChanged();
        break;
    case WM_QUERYNEWPALETTE:
        paletteChanged();
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    // IDCANCEL also arrives from Esc and the caption's close button, though the box has only an OK
    // button.
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, 1);
        return TRUE;
    }
    return FALSE;
}
