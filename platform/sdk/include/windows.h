#pragma once
// The Windows API as one header.
#include "windef.h"
#include "winbase.h"
#include "winuser.h"
#include "wingdi.h"
#include "mmsystem.h"
#include "winreg.h"
