/*
 * Runs one idle frame: input first, so the camera moves on fresh values, then rendering, then any
 * due box.
 */
#include "IdleFrame.h"

#include "Environment.h"
#include "ErrorBoxes.h"
#include "Input.h"
#include "Reveal.h"
#include "ViewerState.h"

namespace {

// Consecutive failed input reads are reported once.
bool g_InputFailing = false;

} // namespace

void RenderWhenIdle(HWND window) {
    if (!g_Active || !g_Ready) return;
    if (FAILED(ReadInputState(window))) {
        if (!g_InputFailing) ShowErrorBoxes({"error in WinMain", "Error Reading Input State"});
        g_InputFailing = true;
        // Messages are dispatched while the box is open, so the viewer may have been deactivated
        // or cleaned up meanwhile.
        if (!g_Active || !g_Ready || !g_Framework) return;
    } else {
        g_InputFailing = false;
    }
    if (FAILED(Env_RenderFrame(window))) {
        ShowErrorBoxes({"error in WinMain", "Error in renderer"});
        DestroyWindow(window);
        return;
    }
    if (g_RevealDoneBoxDue) {
        // Brings the GDI surface forward for the box.
        Env_Pause(TRUE);
        Reveal_ShowDoneBox();
        Env_Pause(FALSE);
    }
}
