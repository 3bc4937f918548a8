// A material: a shader name, colour and number properties by identifier, one main texture and a
// blend mode. Materials are shared between renderers through std::shared_ptr: changing a shared
// material changes every renderer that uses it, which is how one write recolours all chips.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class BlendMode : uint8_t { Opaque, Transparent, Additive };

// Stable identifier of a shader property name ("_BaseColor"): a hash, the same in every run and on
// every machine, so it needs no registry and can be computed at compile time.
constexpr int ShaderPropertyId(std::string_view name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (char c : name) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h & 0x7fffffffu);
}

class Material {
 public:
  static constexpr int PropertyId(std::string_view name) { return ShaderPropertyId(name); }
  // The main colour property, which the game addresses as "_BaseColor".
  static constexpr int kBaseColor = ShaderPropertyId("_BaseColor");

  Material() = default;
  explicit Material(std::string name, std::string shader = "Standard")
      : name_(std::move(name)), shader_(std::move(shader)) {}

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& ShaderName() const { return shader_; }
  void SetShaderName(std::string shader) { shader_ = std::move(shader); }

  // Colour properties. A property never set reads white, the shaders' own default.
  void SetColor(int propertyId, Color color);
  Color GetColor(int propertyId) const;
  bool HasColor(int propertyId) const;
  void SetColor(std::string_view property, Color color) { SetColor(PropertyId(property), color); }
  Color GetColor(std::string_view property) const { return GetColor(PropertyId(property)); }
  // The main colour ("_BaseColor").
  Color MainColor() const { return GetColor(kBaseColor); }
  void SetMainColor(Color color) { SetColor(kBaseColor, color); }

  // Number properties. A property never set reads 0.
  void SetFloat(int propertyId, float value);
  float GetFloat(int propertyId) const;
  bool HasFloat(int propertyId) const;

  // Main texture: a path under assets/, or empty for none.
  const std::string& TexturePath() const { return texturePath_; }
  void SetTexturePath(std::string path) { texturePath_ = std::move(path); }

  BlendMode Blend() const { return blend_; }
  void SetBlend(BlendMode blend) { blend_ = blend; }

  // Every colour and number property, for the backend and for copies.
  const std::vector<std::pair<int, Color>>& Colors() const { return colors_; }
  const std::vector<std::pair<int, float>>& Floats() const { return floats_; }
  // Bumped on every change, so a backend can tell when to upload again.
  uint64_t Version() const { return version_; }

  // An independent copy named "<name> (Instance)", as a renderer's own material is made.
  std::shared_ptr<Material> Instance() const;

 private:
  std::string name_;
  std::string shader_ = "Standard";
  std::string texturePath_;
  BlendMode blend_ = BlendMode::Opaque;
  std::vector<std::pair<int, Color>> colors_;
  std::vector<std::pair<int, float>> floats_;
  uint64_t version_ = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
