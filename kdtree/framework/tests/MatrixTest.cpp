/*
 * Checks the matrix functions against values worked out by hand. Matrices are written as sixteen
 * floats in row order and copied to and from D3DMATRIX, so that whole results can be compared.
 * Vectors are rows multiplied from the left, which puts a translation into the fourth row. Several
 * tests begin with a matrix already filled, to show that a refused call leaves it alone or that a
 * successful one overwrites it completely.
 */
#include "Matrix.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using Rows = std::array<float, 16>;

D3DMATRIX matrixOf(const Rows& rows) {
    D3DMATRIX m;
    // Both types are sixteen floats without gaps, in the order _11, _12, _13, _14, _21 and so on,
    // so a plain copy converts them.
    std::memcpy(&m, rows.data(), sizeof m);
    return m;
}

Rows rowsOf(const D3DMATRIX& m) {
    Rows rows;
    std::memcpy(rows.data(), &m, sizeof m);
    return rows;
}

void expectNear(const D3DMATRIX& actual, const Rows& expected, float tolerance) {
    const Rows got = rowsOf(actual);
    // The message names the element as D3DMATRIX does: index 6 gives 6 / 4 + 1 = 2 and 6 % 4 + 1 =
    // 3, so "_23".
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got[i], expected[i], tolerance) << "_" << i / 4 + 1 << i % 4 + 1;
}

// Treats the vector as a point with w = 1, so the fourth row is added. There is no division by w,
// so this suits rotations and translations, not projections.
D3DVECTOR transformed(const D3DVECTOR& v, const D3DMATRIX& m) {
    return {v.x * m._11 + v.y * m._21 + v.z * m._31 + m._41,
            v.x * m._12 + v.y * m._22 + v.z * m._32 + m._42,
            v.x * m._13 + v.y * m._23 + v.z * m._33 + m._43};
}

const Rows kTranslation = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
// A quarter turn about z: x goes to y.
const Rows kQuarterTurnZ = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

TEST(MatrixMultiply, AppliesTheSecondArgumentFirst) {
    D3DMATRIX product;
    Matrix_Multiply(product, matrixOf(kTranslation), matrixOf(kQuarterTurnZ));
    // The translation row stays 10, 20, 30 because the move comes after the turn. In the other
    // order it would be turned too and read -20, 10, 30. All values are small whole numbers, hence
    // no tolerance.
    expectNear(product, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1}, 0.0f);
    const D3DVECTOR p = transformed({1, 0, 0}, product);
    EXPECT_EQ(p.x, 10.0f);
    EXPECT_EQ(p.y, 21.0f) << "rotated to (0, 1, 0), then moved";
    EXPECT_EQ(p.z, 30.0f);
}

TEST(MatrixMultiply, TheResultMayBeEitherArgument) {
    const D3DMATRIX a = matrixOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    const D3DMATRIX b = matrixOf({2, 0, 1, 0, 0, 3, 0, 1, 1, 0, 4, 0, 0, 1, 0, 5});
    D3DMATRIX separate;
    Matrix_Multiply(separate, a, b);
    // Row 1 of b x a: 2 * (1 2 3 4) + 1 * (9 10 11 12).
    EXPECT_EQ(separate._11, 11.0f);
    EXPECT_EQ(separate._14, 20.0f);

    // Writing the result straight into an argument would overwrite elements that later rows still
    // need, so both positions are tried against the separate result.
    D3DMATRIX intoA = a, intoB = b;
    Matrix_Multiply(intoA, intoA, b);
    Matrix_Multiply(intoB, a, intoB);
    EXPECT_EQ(rowsOf(intoA), rowsOf(separate));
    EXPECT_EQ(rowsOf(intoB), rowsOf(separate));
}

TEST(MatrixLookAt, BuildsTheViewFromHandComputedCases) {
    struct Case {
        const char* name;
        D3DVECTOR from, at, up;
        Rows expected;
    };
    // The axes for right, up and forward stand in the columns, and the fourth row holds minus the
    // eye's dot product with each. In the second case forward is (0, -0.27472, 0.96152), so _43 =
    // 6 * 0.27472 + 20 * 0.96152 = 20.8788. In the last case the given up and the world y axis are
    // both parallel to the view, which leaves z.
    const Case cases[] = {
        {"along +z from the origin",
         {0, 0, 0},
         {0, 0, 1},
         {0, 1, 0},
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        // Direction (0, -6, 21) / sqrt(477); up made orthogonal to it.
        {"above and behind the origin",
         {0, 6, -20},
         {0, 0, 1},
         {0, 1, 0},
         {1, 0, 0, 0, 0, 0.96152f, -0.27472f, 0, 0, 0.27472f, 0.96152f, 0, 0, -0.27472f, 20.87881f,
          1}},
        {"up along the view takes the world y axis",
         {0, 0, 0},
         {5, 0, 0},
         {1, 0, 0},
         {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1}},
        {"looking along y takes the world z axis",
         {1, 2, 3},
         {1, 7, 3},
         {0, 1, 0},
         {-1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, -3, -2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        D3DMATRIX view;
        ASSERT_EQ(Matrix_LookAt(view, c.from, c.at, c.up), S_OK);
        // The expected values are rounded to five decimals, so the tolerance is wider than that
        // rounding.
        expectNear(view, c.expected, 1e-4f);
    }
}

TEST(MatrixLookAt, AnEyeOnItsTargetIsRefusedAndLeavesTheMatrix) {
    D3DMATRIX view = matrixOf(kTranslation);
    EXPECT_EQ(Matrix_LookAt(view, {1, 2, 3}, {1, 2, 3}, {0, 1, 0}), E_INVALIDARG);
    EXPECT_EQ(rowsOf(view), kTranslation);
}

TEST(MatrixPerspective, ScalesByTheFieldOfViewAndTheAspect) {
    D3DMATRIX projection = matrixOf(kTranslation);
    ASSERT_EQ(Matrix_Perspective(projection, 3.1415927f * 0.5f, 1.0f, 10.0f, 5000.0f), S_OK);
    const float q = 5000.0f / 4990.0f;
    // With q = far / (far - near), depth 10 maps to 10q - 10q = 0. Depth 5000 maps to 4990q =
    // 5000, which is 1 after division by w, the unchanged depth. A field of view of 90 degrees
    // scales by cot(45) = 1.
    expectNear(projection, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, q, 1, 0, 0, -10.0f * q, 0}, 1e-5f);

    ASSERT_EQ(Matrix_Perspective(projection, 3.1415927f * 0.5f, 2.0f, 10.0f, 5000.0f), S_OK);
    EXPECT_NEAR(projection._11, 2.0f, 1e-5f) << "the aspect multiplies";
    EXPECT_NEAR(projection._22, 1.0f, 1e-5f);
}

TEST(MatrixPerspective, DegenerateInputIsRefusedAndLeavesTheMatrix) {
    D3DMATRIX projection = matrixOf(kTranslation);
    // Refused are an empty depth range, one of only 0.005, and a zero angle, whose cotangent is
    // infinite.
    EXPECT_EQ(Matrix_Perspective(projection, 1.0f, 1.0f, 10.0f, 10.0f), E_INVALIDARG);
    EXPECT_EQ(Matrix_Perspective(projection, 1.0f, 1.0f, 10.0f, 10.005f), E_INVALIDARG);
    EXPECT_EQ(Matrix_Perspective(projection, 0.0f, 1.0f, 10.0f, 5000.0f), E_INVALIDARG);
    EXPECT_EQ(rowsOf(projection), kTranslation);
}

TEST(MatrixRotation, PlacesCosineAndSineAsTheAxisRequires) {
    const float c = 0.87758255f, s = 0.47942555f; // of 0.5 radians
    // The same matrix goes through all four calls, so each must also replace the elements set by
    // the one before.
    D3DMATRIX m = matrixOf(kTranslation);
    expectNear(Matrix_RotationX(m, 0.5f), {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1}, 1e-6f);
    expectNear(Matrix_RotationY(m, 0.5f), {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1}, 1e-6f);
    expectNear(Matrix_RotationZ(m, 0.5f), {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 1e-6f);
    expectNear(Matrix_Identity(m), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 0.0f);
}
