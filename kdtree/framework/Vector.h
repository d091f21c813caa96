#pragma once
// Three-component vector helpers.
#include <d3dtypes.h>

D3DVECTOR& Vector_Set(D3DVECTOR& v, D3DVALUE x, D3DVALUE y, D3DVALUE z);
D3DVALUE Vector_LengthSquared(const D3DVECTOR& v);
D3DVALUE Vector_Dot(const D3DVECTOR& a, const D3DVECTOR& b);
