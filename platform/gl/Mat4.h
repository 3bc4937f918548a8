// A 4x4 matrix in OpenGL's column-major layout, with the few constructors the renderer needs.
// World space is the engine's: x right, y up, z forward (left-handed, as the camera looks along +z);
// ViewFromCamera turns it into GL's right-handed eye space, where the camera looks along -z.
#pragma once

#include "engine/core/Math.h"

namespace desktop {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }

  static Mat4 Identity() { return {}; }
  static Mat4 Translation(engine::Vec3 t);
  static Mat4 Scaling(engine::Vec3 s);
  static Mat4 Rotation(engine::Quat q);
  // Translation * Rotation * Scaling: how a transform places its object.
  static Mat4 Placement(engine::Vec3 position, engine::Quat rotation, engine::Vec3 scale);
  // Eye space of a camera at `position` turned by `rotation`.
  static Mat4 ViewFromCamera(engine::Vec3 position, engine::Quat rotation);
  static Mat4 Perspective(float verticalFovDegrees, float aspect, float nearClip, float farClip);
  static Mat4 Orthographic(float left, float right, float bottom, float top, float nearClip, float farClip);

  friend Mat4 operator*(const Mat4& a, const Mat4& b);
  engine::Vec3 TransformPoint(engine::Vec3 p) const;
  engine::Vec3 TransformDirection(engine::Vec3 d) const;
  // Full projective transform (divides by w).
  engine::Vec3 Project(engine::Vec3 p) const;
  // The inverse; the identity when the matrix cannot be inverted.
  Mat4 Inverse() const;
  // The inverse transpose of the upper 3x3, as normals need it (column-major 3x3).
  void NormalMatrix(float out[9]) const;
};

}  // namespace desktop
