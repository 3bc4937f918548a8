/*
 * Builds and combines the 4x4 matrices that carry points from object space through world and eye
 * space to GL's clip space. The builders start from a default Mat4, which is the identity, and
 * write just the entries that differ. Vectors are columns, so a chain reads right to left:
 * projection * view * placement applies the placement first. Nothing is shared between calls:
 * results come back as new values or in the caller's array.
 */
#include "platform/gl/Mat4.h"

#include <cmath>

namespace desktop {

using engine::Quat;
using engine::Vec3;

Mat4 Mat4::Translation(Vec3 t) {
  Mat4 r;
  r.At(0, 3) = t.x;
  r.At(1, 3) = t.y;
  r.At(2, 3) = t.z;
  return r;
}

Mat4 Mat4::Scaling(Vec3 s) {
  Mat4 r;
  r.At(0, 0) = s.x;
  r.At(1, 1) = s.y;
  r.At(2, 2) = s.z;
  return r;
}

Mat4 Mat4::Rotation(Quat q) {
  // The columns are the rotated axes, so the result agrees with Quat * Vec3 whatever the convention.
  const Vec3 x = q * Vec3{1, 0, 0}, y = q * Vec3{0, 1, 0}, z = q * Vec3{0, 0, 1};
  Mat4 r;
  r.At(0, 0) = x.x, r.At(1, 0) = x.y, r.At(2, 0) = x.z;
  r.At(0, 1) = y.x, r.At(1, 1) = y.y, r.At(2, 1) = y.z;
  r.At(0, 2) = z.x, r.At(1, 2) = z.y, r.At(2, 2) = z.z;
  return r;
}

// Scaling the columns of R equals R * S, so the scale acts along the object's own axes before the
// turn, and the last column adds the translation after it. This gives the three-way product
// without two full multiplications.
Mat4 Mat4::Placement(Vec3 position, Quat rotation, Vec3 scale) {
  Mat4 r = Rotation(rotation);
  for (int row = 0; row < 3; ++row) {
    r.At(row, 0) *= scale.x;
    r.At(row, 1) *= scale.y;
    r.At(row, 2) *= scale.z;
  }
  r.At(0, 3) = position.x;
  r.At(1, 3) = position.y;
  r.At(2, 3) = position.z;
  return r;
}

Mat4 Mat4::ViewFromCamera(Vec3 position, Quat rotation) {
  // Rows of the inverse rotation are the camera's axes; the third row is negated so that the
  // camera's forward (+z in the world's convention) becomes GL's -z.
  const Vec3 right = rotation * Vec3{1, 0, 0}, up = rotation * Vec3{0, 1, 0}, forward = rotation * Vec3{0, 0, 1};
  Mat4 r;
  const Vec3 rows[3] = {right, up, -forward};
  for (int row = 0; row < 3; ++row) {
    r.At(row, 0) = rows[row].x;
    r.At(row, 1) = rows[row].y;
    r.At(row, 2) = rows[row].z;
    // The camera's own position must map to the origin, so each row subtracts that position's
    // projection onto its axis. An unrotated camera at (0, 0, -10) gets -10 in the third row,
    // which puts the world origin at eye z = -10, ten units ahead.
    r.At(row, 3) = -Vec3::Dot(rows[row], position);
  }
  return r;
}

// The angle is the full vertical one and is halved here: 90 degrees gives t = 1, and an aspect of
// 2 then makes the x factor 0.5. The angle and aspect must be nonzero, and n and f must differ.
Mat4 Mat4::Perspective(float fovDegrees, float aspect, float n, float f) {
  const float t = 1.0f / std::tan(fovDegrees * engine::kDegToRad * 0.5f);
  Mat4 r;
  r.At(0, 0) = t / aspect;
  r.At(1, 1) = t;
  // With w = -z, these two entries send eye z = -n to -1 and z = -f to +1 after the divide. For n
  // = 1 and f = 3 they are -2 and -3: z = -1 gives (2 - 3) / 1 = -1, and z = -3 gives (6 - 3) / 3
  // = 1.
  r.At(2, 2) = (f + n) / (n - f);
  r.At(2, 3) = 2 * f * n / (n - f);
  r.At(3, 2) = -1;
  // Clears the identity's 1, which would otherwise be added to the distance that the entry above
  // puts into w.
  r.At(3, 3) = 0;
  return r;
}

// Maps the given box linearly to -1..1 on each axis and leaves w at 1. With l = 0 and rgt = 800
// the x factor is 0.0025 and the offset -1, so x = 800 lands on 1. Opposite bounds must differ,
// since their differences are divisors.
Mat4 Mat4::Orthographic(float l, float rgt, float b, float t, float n, float f) {
  Mat4 r;
  r.At(0, 0) = 2 / (rgt - l);
  r.At(1, 1) = 2 / (t - b);
  r.At(2, 2) = -2 / (f - n);
  r.At(0, 3) = -(rgt + l) / (rgt - l);
  r.At(1, 3) = -(t + b) / (t - b);
  r.At(2, 3) = -(f + n) / (f - n);
  return r;
}

// The right-hand matrix acts first on a vector. The sum goes into a separate r, so a = a * b reads
// unchanged inputs throughout.
Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.At(row, k) * b.At(k, col);
      r.At(row, col) = s;
    }
  return r;
}

// Takes w as 1 and ignores the bottom row, so it suits placements and views; a perspective matrix
// needs Project.
Vec3 Mat4::TransformPoint(Vec3 p) const {
  return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
          At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
          At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

// Leaves out the translation column. Scale still changes the length, so a caller wanting a unit
// direction normalises the result.
Vec3 Mat4::TransformDirection(Vec3 d) const {
  return {At(0, 0) * d.x + At(0, 1) * d.y + At(0, 2) * d.z, At(1, 0) * d.x + At(1, 1) * d.y + At(1, 2) * d.z,
          At(2, 0) * d.x + At(2, 1) * d.y + At(2, 2) * d.z};
}

Vec3 Mat4::Project(Vec3 p) const {
  const Vec3 v = TransformPoint(p);
  const float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
  // A point in the camera's own plane has w = 0 under a perspective matrix; it comes back
  // undivided instead of as infinities.
  return std::abs(w) > 1e-12f ? v / w : v;
}

Mat4 Mat4::Inverse() const {
  // Cofactor expansion (the classic 4x4 inverse).
  const float* a = m;
  // Holds the adjugate in the same column-major order as m, so dividing each entry by the
  // determinant gives the inverse.
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // The limit is absolute, so very small scales count as singular too: a uniform scale of 1e-7 has
  // determinant 1e-21 and yields the identity.
  if (std::abs(det) < 1e-20f) return r;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
  return r;
}

// Keeps normals perpendicular to surfaces under uneven scale: for a scale of (2, 1, 1), c00 = 1
// and det = 2, so a normal's x is halved while y and z stay. The output is not normalised.
void Mat4::NormalMatrix(float out[9]) const {
  // Inverse transpose of the upper 3x3 via the cofactor matrix (transpose of the adjugate / det).
  const float a = At(0, 0), b = At(0, 1), c = At(0, 2);
  const float d = At(1, 0), e = At(1, 1), f = At(1, 2);
  const float g = At(2, 0), h = At(2, 1), i = At(2, 2);
  const float c00 = e * i - f * h, c01 = -(d * i - f * g), c02 = d * h - e * g;
  const float c10 = -(b * i - c * h), c11 = a * i - c * g, c12 = -(a * h - b * g);
  const float c20 = b * f - c * e, c21 = -(a * f - c * d), c22 = a * e - b * d;
  float det = a * c00 + b * c01 + c * c02;
  if (std::abs(det) < 1e-20f) det = 1;  // a flattened object: any normal will do
  // (M^-1)^T = cofactor / det; stored column-major: out[col * 3 + row].
  const float cof[3][3] = {{c00, c01, c02}, {c10, c11, c12}, {c20, c21, c22}};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) out[col * 3 + row] = cof[row][col] / det;
}

}  // namespace desktop
