// Draws the UI over the scene: the world's UI draw list (images with their fill, nine-slice and
// aspect modes, texts laid out with a baked font), clipped by masks, tinted by button states and
// animators, turned by rotations. Also offers plain rectangles and texts in screen pixels for the
// desktop's own overlays (the rewarded-video screen).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "platform/gl/Font.h"
#include "platform/gl/GlResources.h"
#include "platform/gl/QuadBatch.h"

namespace engine {
class World;
namespace ui {
class Image;
struct UiDrawItem;
}  // namespace ui
}  // namespace engine

namespace desktop {

class TextureCache;

// A 2D affine map of screen points: rotation, scale and offset.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
  engine::Vec2 Apply(engine::Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this after `inner`.
  Affine2 Then(const Affine2& outer) const;
  static Affine2 About(engine::Vec2 pivot, float degrees, engine::Vec2 scale, engine::Vec2 offset);
  bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
};

class UiRenderer {
 public:
  struct Options {
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string boldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::vector<std::string> assetRoots;  // where a text's own font path is looked up
  };

  bool Init(const Options& options, std::string* error);
  void SetAssetRoots(std::vector<std::string> roots) { options_.assetRoots = std::move(roots); }

  // Lays the world's UI out for this frame and draws it.
  void Render(engine::World& world, int width, int height, QuadBatch& batch, const ShaderProgram& program,
              TextureCache& textures);
  int LastItemCount() const { return items_; }

  // --- Drawing in screen pixels (y up), between Begin and End ---
  void Begin(int width, int height, QuadBatch& batch, const ShaderProgram& program, TextureCache& textures);
  void FillRect(const engine::ui::UiRect& rect, engine::Color color, const std::string& sprite = "",
                const Affine2& place = {});
  void DrawText(std::string_view text, const engine::ui::UiRect& rect, float pixels, engine::ui::TextAlignment align,
                engine::Color color, bool bold = false, bool wrap = true, const Affine2& place = {});
  void End();

 private:
  struct FontEntry {
    Font font;
    Texture texture;
  };
  FontEntry* FontFor(const engine::ui::Text& text);
  bool LoadFontEntry(const std::string& path, FontEntry& entry, std::string* error);
  void SetClip(const engine::ui::UiRect& clip);
  void DrawImage(const engine::ui::Image& image, const engine::ui::UiDrawItem& item, engine::Color color,
                 const Affine2& place);
  void Emit(engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3, engine::Vec2 uv0, engine::Vec2 uv1,
            engine::Color color, const Affine2& place);
  void EmitRadial(const engine::ui::UiRect& rect, const engine::ui::Image& image, engine::Color color,
                  const Affine2& place);
  void EmitSliced(const engine::ui::UiRect& rect, float border, float uvBorder, engine::Color color,
                  const Affine2& place);
  void DrawTextWith(FontEntry& entry, std::string_view text, const engine::ui::UiRect& rect, float pixels,
                    engine::ui::TextAlignment align, engine::Color color, bool wrap, const Affine2& place);

  Options options_;
  FontEntry regular_, bold_;
  bool haveBold_ = false;
  std::unordered_map<std::string, FontEntry> custom_;  // by the text's font path; failed ones are absent
  std::unordered_map<std::string, bool> failedFonts_;
  std::vector<TextLine> lines_;

  // Set between Begin and End.
  QuadBatch* batch_ = nullptr;
  TextureCache* textures_ = nullptr;
  int width_ = 0, height_ = 0;
  engine::ui::UiRect clip_{};
  bool clipping_ = false;
  int items_ = 0;
};

}  // namespace desktop
