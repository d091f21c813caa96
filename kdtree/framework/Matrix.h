#pragma once
// Transform matrices for row vectors (v x M): a translation sits in the fourth row.
#include <d3dtypes.h>

// result = b x a, so that a point goes through b first and then through a. result may be a or b.
void Matrix_Multiply(D3DMATRIX& result, const D3DMATRIX& a, const D3DMATRIX& b);

// The view matrix of an eye at from looking at at, with up giving the vertical. E_INVALIDARG,
// result untouched, when from and at coincide or no vertical can be found.
HRESULT Matrix_LookAt(D3DMATRIX& result, const D3DVECTOR& from, const D3DVECTOR& at,
                      const D3DVECTOR& up);

// The projection for a full field of view fov (radians); x is scaled by aspect. E_INVALIDARG,
// result untouched, when the planes nearly coincide or the field of view is nearly 0.
HRESULT Matrix_Perspective(D3DMATRIX& result, D3DVALUE fov, D3DVALUE aspect, D3DVALUE nearPlane,
                           D3DVALUE farPlane);

D3DMATRIX& Matrix_RotationX(D3DMATRIX& result, D3DVALUE angle);
D3DMATRIX& Matrix_RotationY(D3DMATRIX& result, D3DVALUE angle);
D3DMATRIX& Matrix_RotationZ(D3DMATRIX& result, D3DVALUE angle);
D3DMATRIX& Matrix_Identity(D3DMATRIX& result);
