// Everything the desktop draws with, behind one object: the scene through its cameras, then the
// UI on top. Needs a current GL context for its whole life.
#pragma once

#include <string>
#include <vector>

#include "platform/gl/GlResources.h"
#include "platform/gl/ParticleSimulator.h"
#include "platform/gl/QuadBatch.h"
#include "platform/gl/SceneRenderer.h"
#include "platform/gl/TextureCache.h"
#include "platform/gl/UiRenderer.h"

namespace engine {
class World;
}

namespace desktop {

struct RendererOptions {
  bool es = false;  // the context is OpenGL ES 3 (else desktop 3.3 core)
  std::vector<std::string> assetRoots;
  UiRenderer::Options ui;
};

class GlRenderer {
 public:
  bool Init(const RendererOptions& options, std::string* error);
  // Draws the world's scene and UI into the current framebuffer.
  void Draw(engine::World& world, int width, int height);
  // Where sprite images and fonts named by the scene are looked up.
  void SetAssetRoots(const std::vector<std::string>& roots);
  // Looks where the world's resources are (for a backend given no folders of its own); without
  // resources installed (tests, tools) only built-in shapes can be drawn.
  void UseWorldAssetRoots(engine::World& world);

  UiRenderer& Ui() { return ui_; }
  QuadBatch& Batch() { return batch_; }
  const ShaderProgram& QuadProgram() const { return quadProgram_; }
  TextureCache& Textures() { return textures_; }
  const SceneStats& Scene() const { return scene_.Stats(); }
  int UiItems() const { return ui_.LastItemCount(); }
  // Draw calls since the start of the last Draw (and whatever was drawn over it since).
  int DrawCalls() const { return scene_.Stats().drawCalls + batch_.DrawCount(); }

 private:
  ShaderProgram quadProgram_;
  QuadBatch batch_;
  TextureCache textures_;
  ParticleSimulator particles_;
  SceneRenderer scene_;
  UiRenderer ui_;
};

}  // namespace desktop
