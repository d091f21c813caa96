/*
 * Builds rotation, view and projection matrices and combines them by multiplication. The builders
 * start from an identity or zero matrix and fill in the elements that differ. Matrix_LookAt and
 * Matrix_Perspective make their checks before the first write, which is what leaves result
 * untouched on failure.
 */
#include "Matrix.h"

#include "Vector.h"

#include <array>
#include <cmath>
#include <cstring>

namespace {

// Vectors shorter than this give no direction.
constexpr D3DVALUE kShortest = 1e-6f;

D3DVALUE length(const D3DVECTOR& v) {
    return std::sqrt(Vector_LengthSquared(v));
}

// The part of v at right angles to the unit vector along.
D3DVECTOR orthogonalPart(const D3DVECTOR& v, const D3DVECTOR& along) {
    return Vector_Subtract(v, Vector_Scale(along, Vector_Dot(v, along)));
}

// The sixteen elements in row order.
using Elements = std::array<D3DVALUE, 16>;
// elementsOf and Matrix_Multiply copy raw bytes between the two types, so their sizes must agree.
static_assert(sizeof(D3DMATRIX) == sizeof(Elements));

Elements elementsOf(const D3DMATRIX& m) {
    Elements e;
    std::memcpy(e.data(), &m, sizeof e);
    return e;
}

D3DMATRIX zero() {
    return D3DMATRIX{};
}

} // namespace

void Matrix_Multiply(D3DMATRIX& result, const D3DMATRIX& a, const D3DMATRIX& b) {
    // Both operands are copied first, so result may be one of them; b is the left factor.
    const Elements first = elementsOf(b), second = elementsOf(a);
    Elements product;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            D3DVALUE sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += first[i * 4 + k] * second[k * 4 + j];
            product[i * 4 + j] = sum;
        }
    std::memcpy(&result, product.data(), sizeof result);
}

HRESULT Matrix_LookAt(D3DMATRIX& result, const D3DVECTOR& from, const D3DVECTOR& at,
                      const D3DVECTOR& up) {
    D3DVECTOR view = Vector_Subtract(at, from);
    const D3DVALUE viewLength = length(view);
    if (viewLength < kShortest) return E_INVALIDARG;
    view = Vector_Divide(view, viewLength);

    D3DVECTOR upward = orthogonalPart(up, view);
    // An up parallel to the view leaves nothing, so y and then z stand in. Looking straight down
    // with up (0, 1, 0), both y attempts give zero and z supplies the vertical.
    if (length(upward) < kShortest) {
        upward = orthogonalPart({0.0f, 1.0f, 0.0f}, view);
        if (length(upward) < kShortest) {
            upward = orthogonalPart({0.0f, 0.0f, 1.0f}, view);
            if (length(upward) < kShortest) return E_INVALIDARG;
        }
    }
    upward = Vector_Divide(upward, length(upward));
    // Two unit vectors at right angles give a unit vector, so no division is needed.
    const D3DVECTOR right = Vector_Cross(upward, view);

    Matrix_Identity(result);
    result._11 = right.x;
    result._12 = upward.x;
    result._13 = view.x;
    result._21 = right.y;
    result._22 = upward.y;
    result._23 = view.y;
    result._31 = right.z;
    result._32 = upward.z;
    result._33 = view.z;
    // The fourth row moves the eye to the origin: from (0, 0, -5) looking at (0, 0, 0), _43 is 5,
    // the target's depth.
    result._41 = -Vector_Dot(right, from);
    result._42 = -Vector_Dot(upward, from);
    result._43 = -Vector_Dot(view, from);
    return S_OK;
}

HRESULT Matrix_Perspective(D3DMATRIX& result, D3DVALUE fov, D3DVALUE aspect, D3DVALUE nearPlane,
                           D3DVALUE farPlane) {
    if (std::fabs(farPlane - nearPlane) < 0.01f) return E_INVALIDARG;
    const D3DVALUE half = fov * 0.5f;
    if (std::fabs(std::sin(half)) < 0.01f) return E_INVALIDARG;

    // The cotangent of half the angle: 90 degrees gives 1.
    const D3DVALUE w = std::cos(half) / std::sin(half);
    // With planes at 1 and 101, q is 1.01 and _43 is -1.01; after the division by depth, z = 1
    // maps to 0 and z = 101 to 1.
    const D3DVALUE q = farPlane / (farPlane - nearPlane);
    result = zero();
    result._11 = aspect * w;
    result._22 = w;
    result._33 = q;
    // Copies z into w for the perspective division; _44 must stay 0 for that.
    result._34 = 1.0f;
    result._43 = -q * nearPlane;
    return S_OK;
}

// A positive angle, in radians, turns y towards z.
D3DMATRIX& Matrix_RotationX(D3DMATRIX& result, D3DVALUE angle) {
    const D3DVALUE c = std::cos(angle), s = std::sin(angle);
    Matrix_Identity(result);
    result._22 = c;
    result._23 = s;
    result._32 = -s;
    result._33 = c;
    return result;
}

// A positive angle turns z towards x, hence the minus sign in the first row.
D3DMATRIX& Matrix_RotationY(D3DMATRIX& result, D3DVALUE angle) {
    const D3DVALUE c = std::cos(angle), s = std::sin(angle);
    Matrix_Identity(result);
    result._11 = c;
    result._13 = -s;
    result._31 = s;
    result._33 = c;
    return result;
}

// A positive angle turns x towards y.
D3DMATRIX& Matrix_RotationZ(D3DMATRIX& result, D3DVALUE angle) {
    const D3DVALUE c = std::cos(angle), s = std::sin(angle);
    Matrix_Identity(result);
    result._11 = c;
    result._12 = s;
    result._21 = -s;
    result._22 = c;
    return result;
}

D3DMATRIX& Matrix_Identity(D3DMATRIX& result) {
    result = zero();
    result._11 = result._22 = result._33 = result._44 = 1.0f;
    return result;
}
