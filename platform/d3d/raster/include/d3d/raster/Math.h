#pragma once

namespace standin::d3d::raster {

struct Vector3 {
    float x = 0, y = 0, z = 0;
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
};

inline Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 operator*(Vector3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline float dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float length(Vector3 v);
// The vector scaled to length 1; the zero vector stays zero.
Vector3 normalised(Vector3 v);

// A 4x4 transform, row-major. Points are row vectors transformed as v x M, so the translation
// sits in the fourth row. A new matrix is the identity.
struct Matrix {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix translation(float x, float y, float z);
};

// a x b: transforming by the product is transforming by a, then by b.
Matrix operator*(const Matrix& a, const Matrix& b);

// (p, 1) x m.
Vector4 transformPoint(Vector3 p, const Matrix& m);
// (d, 0) x m, the upper 3x3 only.
Vector3 transformDirection(Vector3 d, const Matrix& m);

} // namespace standin::d3d::raster
