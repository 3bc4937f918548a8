// Textures by sprite name: the built-in "shape:..." pictures (made on first use) and image files
// under the asset folders. A name that cannot be loaded is reported once and drawn as a square.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gl/GlResources.h"

namespace desktop {

class TextureCache {
 public:
  // Folders searched, in order, for image paths (the source assets, then generated ones).
  void SetAssetRoots(std::vector<std::string> roots) { roots_ = std::move(roots); }
  const std::vector<std::string>& AssetRoots() const { return roots_; }
  void Init();

  const Texture& White() const { return white_; }
  // The texture for a sprite name; an empty name is the plain square.
  const Texture& Sprite(const std::string& name);

 private:
  bool LoadFile(const std::string& path, RgbaImage& image, std::string& why);

  std::vector<std::string> roots_;
  Texture white_;
  std::unordered_map<std::string, Texture> byName_;
};

}  // namespace desktop
