/*
 * Records the DirectDraw result before calling the hook, so ErrorOccurred already reads the new
 * code.
 */
#include "DirectX.h"

void TDirectX::SetErrorCode(HRESULT Value) {
    FErrorCode = Value;
    if (Value != 0) ErrorOccurred();
}
