/*
 * Storage for the document's path and title, both empty at start.
 */
#include "Document.h"

char g_FilePath[MAX_PATH];
char g_FileTitle[512];
