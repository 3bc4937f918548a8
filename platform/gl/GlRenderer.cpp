#include "platform/gl/GlRenderer.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/Resources.h"
#include "platform/gl/Shaders.h"

namespace desktop {

bool GlRenderer::Init(const RendererOptions& options, std::string* error) {
  if (!quadProgram_.Build("quad", shaders::kQuadVertex, shaders::kQuadFragment, options.es, error)) return false;
  batch_.Init();
  textures_.SetAssetRoots(options.assetRoots);
  textures_.Init();
  if (!scene_.Init(options.es, error)) return false;
  UiRenderer::Options ui = options.ui;
  if (ui.assetRoots.empty()) ui.assetRoots = options.assetRoots;
  if (!ui_.Init(ui, error)) return false;
  // A GL error here is a fault in this code, not in the player's setup: say so and carry on drawing.
  if (const GLenum glError = glGetError(); glError != GL_NO_ERROR)
    engine::Log::Warning("Desktop: GL error " + std::to_string(glError) + " while setting up the renderer");
  return true;
}

void GlRenderer::UseWorldAssetRoots(engine::World& world) {
  try {
    std::vector<std::string> roots;
    for (const auto& root : world.GetResources().Roots()) roots.push_back(root.string());
    SetAssetRoots(roots);
  } catch (const std::logic_error&) {
    // No resources installed: only built-in shapes can be drawn.
  }
}

void GlRenderer::SetAssetRoots(const std::vector<std::string>& roots) {
  textures_.SetAssetRoots(roots);
  ui_.SetAssetRoots(roots);
}

void GlRenderer::Draw(engine::World& world, int width, int height) {
  batch_.ResetDrawCount();
  scene_.Render(world, width, height, textures_, particles_, batch_, quadProgram_);
  ui_.Render(world, width, height, batch_, quadProgram_, textures_);
}

}  // namespace desktop
