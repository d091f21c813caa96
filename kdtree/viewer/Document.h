#pragma once
// The document the viewer shows: where it was last opened from or saved to.
#include <windef.h>

// Full path of the current document; empty while it is untitled.
extern char g_FilePath[MAX_PATH];
// The document's file name without its folder, for captions and prompts.
extern char g_FileTitle[512];
