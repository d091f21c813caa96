#pragma once
// Three-component vector helpers.
#include <d3dtypes.h>

D3DVECTOR& Vector_Set(D3DVECTOR& v, D3DVALUE x, D3DVALUE y, D3DVALUE z);
D3DVALUE Vector_LengthSquared(const D3DVECTOR& v);
D3DVALUE Vector_Dot(const D3DVECTOR& a, const D3DVECTOR& b);
D3DVECTOR Vector_Subtract(const D3DVECTOR& a, const D3DVECTOR& b);
D3DVECTOR Vector_Scale(const D3DVECTOR& v, D3DVALUE s);
D3DVECTOR Vector_Divide(const D3DVECTOR& v, D3DVALUE s);
// (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x)
D3DVECTOR Vector_Cross(const D3DVECTOR& a, const D3DVECTOR& b);
