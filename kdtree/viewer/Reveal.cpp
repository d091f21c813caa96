/*
 * Paces the step-by-step display of the split planes: a tick moves the counters that say how much
 * to draw, and stopping returns them to idle.
 */
#include "Reveal.h"

#include "KdTree.h"
#include "ReleaseAndClear.h"
#include "ViewerIds.h"
#include "ViewerState.h"

int g_RevealActive = 0;
int32_t g_RevealRemaining = 0;
int32_t g_RevealedVertices = 0;
int g_RevealFirstFrame = 1;
LPDIRECT3DVERTEXBUFFER g_PlaneBuffer = nullptr;
int g_RevealDoneBoxDue = 0;

int32_t outListRecordCount() {
    int32_t n = 0;
    if (outList)
        for (const kDNode* r = outList->next; r != outList; r = r->next) ++n;
    return n;
}

void Reveal_Tick() {
    if (g_RevealRemaining <= 0) return;
    --g_RevealRemaining;
    // Eight vertices a record is the cap: with 3 records the count goes 8, 16, 24 and then stays
    // there.
    if (g_RevealRemaining > 0 && g_RevealedVertices + 8 <= 8 * outListRecordCount())
        g_RevealedVertices += 8;
}

void Reveal_Stop() {
    if (!g_RevealFirstFrame) {
        KillTimer(g_MainWindow, REVEAL_TIMER_ID);
        EnableMenuItem(GetMenu(g_MainWindow), IDM_BUILDKDTREE, MF_ENABLED);
    }
    ReleaseAndClear(g_PlaneBuffer);
    g_RevealedVertices = 0;
    g_RevealFirstFrame = 1;
    g_RevealActive = 0;
}

void Reveal_ShowDoneBox() {
    if (!g_RevealDoneBoxDue) return;
    // Cleared first, because MessageBoxA dispatches messages while it is open.
    g_RevealDoneBoxDue = 0;
    MessageBoxA(nullptr, "kD tree building done", "Build kD tree", MB_ICONINFORMATION);
}
