/*
 * Vector and matrix arithmetic for row vectors: a point multiplies a matrix from the left, so
 * translation sits in the last row and a * b applies a first.
 */
#include <d3d/raster/Math.h>

#include <cmath>

namespace standin::d3d::raster {

float length(Vector3 v) {
    return std::sqrt(dot(v, v));
}

Vector3 normalised(Vector3 v) {
    const float l = length(v);
    // A zero vector stays zero instead of dividing by zero, and a NaN length gives zero too.
    return l > 0 ? v * (1.0f / l) : Vector3{};
}

Matrix Matrix::translation(float x, float y, float z) {
    Matrix t;
    t.m[3][0] = x;
    t.m[3][1] = y;
    t.m[3][2] = z;
    return t;
}

Matrix operator*(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

// The point counts as having w = 1, so the last row is added; the resulting w is not divided out.
Vector4 transformPoint(Vector3 p, const Matrix& m) {
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2],
            p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3]};
}

// Leaves out the last row, so translation does not affect directions.
Vector3 transformDirection(Vector3 d, const Matrix& m) {
    return {d.x * m.m[0][0] + d.y * m.m[1][0] + d.z * m.m[2][0],
            d.x * m.m[0][1] + d.y * m.m[1][1] + d.z * m.m[2][1],
            d.x * m.m[0][2] + d.y * m.m[1][2] + d.z * m.m[2][2]};
}

} // namespace standin::d3d::raster
