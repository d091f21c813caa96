#pragma once
// The reveal of the kD tree's split planes, one more with each tick of the reveal timer.
#include <d3d.h>

#include <cstdint>

// The reveal's timer, on the main window.
#define REVEAL_TIMER_ID 1
#define REVEAL_TIMER_MS 1000

// A reveal is pending or running.
extern int g_RevealActive;
// Records still to reveal.
extern int32_t g_RevealRemaining;
// Line vertices drawn, 8 for each revealed record.
extern int32_t g_RevealedVertices;
// The next reveal frame starts the reveal.
extern int g_RevealFirstFrame;
// The outlines of the split planes, 8 vertices a record, while a reveal runs.
extern LPDIRECT3DVERTEXBUFFER g_PlaneBuffer;
// The reveal has ended; its box is still to be shown, after the frame.
extern int g_RevealDoneBoxDue;

// The records of the last build.
int32_t outListRecordCount();
// One tick of the reveal timer: one record fewer to reveal, and one more plane while any remain.
void Reveal_Tick();
// Ends a running reveal: the timer killed, the plane buffer released, the state idle, the menu
// item enabled again.
void Reveal_Stop();
// Shows the box of an ended reveal, when one is due.
void Reveal_ShowDoneBox();
