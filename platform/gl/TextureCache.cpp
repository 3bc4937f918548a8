/*
 * Resolves each sprite name to a texture once and keeps it in a map, so later draws only look it
 * up. Init must run, with a GL context current, before the white texture is drawn with. A name
 * that fails gets a small square stored under that same name, which is why it is neither reported
 * nor searched for again.
 */
#include "platform/gl/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/gl/AssetFiles.h"
#include "platform/gl/SpriteShapes.h"

namespace desktop {

namespace {
// Big enough for a full-screen circle to keep a smooth edge, small enough to make in ~1 ms.
constexpr int kShapeSize = 256;
}  // namespace

void TextureCache::Init() {
  RgbaImage white;
  white.width = white.height = 1;
  white.pixels = {255, 255, 255, 255};
  white_.Upload(white, false);
}

bool TextureCache::LoadFile(const std::string& path, RgbaImage& image, std::string& why) {
  // Resource paths are often written without an extension.
  const std::string file = FindAssetFile(roots_, path, {"", ".png", ".jpg", ".jpeg", ".tga", ".bmp"}, &why);
  return !file.empty() && LoadImageFile(file, image, &why);
}

const Texture& TextureCache::Sprite(const std::string& name) {
  if (name.empty()) return white_;
  if (auto it = byName_.find(name); it != byName_.end()) return it->second;
  RgbaImage image;
  if (engine::sprites::IsShape(name)) {
    if (!MakeShapeImage(name, kShapeSize, image)) {
      engine::Log::Warning("Desktop: unknown sprite shape '" + name +
                           "' (known: shape:square, circle, ring, rounded, star, triangle); drawn as a square");
      // Four pixels are enough: every pixel centre lies at least half a pixel inside the square,
      // so all of them come out opaque.
      MakeShapeImage(engine::sprites::kSquare, 4, image);
    }
  } else {
    std::string why;
    if (!LoadFile(name, image, why)) {
      engine::Log::Warning("Desktop: sprite image '" + name + "' cannot be shown (" + why + "); drawn as a square");
      MakeShapeImage(engine::sprites::kSquare, 4, image);
    }
  }
  Texture texture;
  texture.Upload(image, true);
  // Map elements stay put when the table grows, so references returned earlier survive later
  // inserts.
  return byName_.emplace(name, std::move(texture)).first->second;
}

}  // namespace desktop
