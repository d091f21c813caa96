/*
 * Plain component-wise arithmetic on D3DVECTOR; apart from Vector_Set, which writes to its
 * argument and returns it, the functions leave their arguments alone.
 */
#include "Vector.h"

D3DVECTOR& Vector_Set(D3DVECTOR& v, D3DVALUE x, D3DVALUE y, D3DVALUE z) {
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}

D3DVALUE Vector_LengthSquared(const D3DVECTOR& v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

D3DVALUE Vector_Dot(const D3DVECTOR& a, const D3DVECTOR& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

D3DVECTOR Vector_Subtract(const D3DVECTOR& a, const D3DVECTOR& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

D3DVECTOR Vector_Scale(const D3DVECTOR& v, D3DVALUE s) {
    return {v.x * s, v.y * s, v.z * s};
}

// The divisor is not checked: zero gives infinities or NaN.
D3DVECTOR Vector_Divide(const D3DVECTOR& v, D3DVALUE s) {
    return {v.x / s, v.y / s, v.z / s};
}

D3DVECTOR Vector_Cross(const D3DVECTOR& a, const D3DVECTOR& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
