#pragma once
// The document's dialogs and boxes: the shared open and save dialogs, the window caption, the
// warning about a file and the prompt to save changes.
#include <windows.h>

void InitFileDialog(HWND window);
// Nonzero when a file was chosen; path holds the initial name.
BOOL ShowOpenFileDialog(HWND window, char* path, char* title);
BOOL ShowSaveFileDialog(HWND window, char* path, char* title);
// "kD tree demo - <title>", "untitled" for an empty title.
void SetWindowCaption(HWND window, const char* title);
// A warning box whose text is format with the title (or "untitled") in place of its %s.
void ShowFileMessage(HWND window, const char* format, const char* title);
// IDYES (the changes were saved), IDNO or IDCANCEL (also when the save failed or was cancelled).
int AskAboutSave(HWND window, const char* title);
