#pragma once
// The device dialog: a driver, one of its devices and a full-screen mode or "Windowed mode".
#include "D3DEnum.h"

// Refills the three boxes for the choice; a null driver or device behind its pointer becomes
// the first one.
void UpdateDeviceDialog(HWND dialog, D3DEnum_Driver** driver, D3DEnum_Device** device,
                        D3DEnum_Mode** mode, BOOL windowed);
