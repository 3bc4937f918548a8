/*
 * Turns sprite names into textures and keeps each under its name, so that a cached one is not read
 * or drawn again. Sprite looks in the cache, then makes a shape or has LoadFile search the asset
 * folders, and uploads the result. A name that gives no image is cached as a square, so its
 * warning does not come back on each use. Init has to run first, as it uploads the white texture
 * that an empty name returns.
 */
#include "platform/desktop/TextureCache.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/desktop/SpriteShapes.h"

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

bool TextureCache::LoadFile(const std::string& path, RgbaImage& image, std::string& tried) {
  // Resource paths are often written without an extension.
  static const char* const kExtensions[] = {"", ".png", ".jpg", ".jpeg", ".tga", ".bmp"};
  // Folders come before extensions: a .bmp in an earlier folder wins over a .png in a later one.
  for (const std::string& root : roots_)
    for (const char* ext : kExtensions) {
      const std::filesystem::path candidate = std::filesystem::path(root) / (path + ext);
      std::error_code ec;
      if (!std::filesystem::is_regular_file(candidate, ec)) continue;
      std::string error;
      // A file that is there but cannot be read does not end the search; its error is gathered for
      // Sprite's warning.
      if (LoadImageFile(candidate.string(), image, &error)) return true;
      tried += (tried.empty() ? "" : "; ") + error;
    }
  return false;
}

const Texture& TextureCache::Sprite(const std::string& name) {
  if (name.empty()) return white_;
  if (auto it = byName_.find(name); it != byName_.end()) return it->second;
  RgbaImage image;
  if (engine::sprites::IsShape(name)) {
    if (!MakeShapeImage(name, kShapeSize, image)) {
      engine::Log::Warning("Desktop: unknown sprite shape '" + name +
                           "' (known: shape:square, circle, ring, rounded, star, triangle); drawn as a square");
      // `image` has to hold something for the upload below, and a square needs no fine edge.
      MakeShapeImage(engine::sprites::kSquare, 4, image);
    }
  } else {
    std::string tried;
    if (!LoadFile(name, image, tried)) {
      std::string roots;
      for (const std::string& r : roots_) roots += (roots.empty() ? "" : ", ") + r;
      engine::Log::Warning("Desktop: sprite image '" + name + "' not found or unreadable under " +
                           (roots.empty() ? std::string("(no asset folder set)") : roots) +
                           (tried.empty() ? "" : " (" + tried + ")") + "; drawn as a square");
      MakeShapeImage(engine::sprites::kSquare, 4, image);
    }
  }
  Texture texture;
  texture.Upload(image, true);
  return byName_.emplace(name, std::move(texture)).first->second;
}

}  // namespace desktop
