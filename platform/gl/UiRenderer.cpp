/*
 * Draws the UI system's draw list, in list order, as textured quads and triangles collected in one
 * batch. For each item, Render combines the tints, sets the clip, builds a placement and passes
 * all of it to the image or the text path. Begin stores the batch, textures and size that the
 * drawing methods use and sets the GL state; End flushes and drops the batch, so drawing is valid
 * only between the two. Fonts are loaded in Init or when a text first asks for one, and are then
 * kept.
 */
#include "platform/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "platform/gl/AssetFiles.h"
#include "platform/gl/Mat4.h"
#include "platform/gl/SpriteShapes.h"
#include "platform/gl/TextureCache.h"

namespace desktop {

using engine::Color;
using engine::Vec2;
using engine::ui::UiRect;

namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The tint a button in its current state gives this graphic (white when no button targets it).
Color ButtonTint(const engine::ui::Graphic& graphic) {
  int depth = 0;
  for (const engine::Transform* t = &graphic.Object().transform(); t && depth < 3; t = t->Parent(), ++depth) {
    const engine::GameObject& o = t->Object();
    if (const auto* button = o.GetComponent<engine::ui::Button>(); button && button->Enabled()) {
      const engine::ui::Graphic* target = button->targetGraphic.Get();
      if (!target) target = o.GetComponent<engine::ui::Graphic>();
      return target == &graphic ? button->StateColor() : Color::White();
    }
    if (o.GetComponent<engine::ui::Canvas>()) break;
  }
  return Color::White();
}

// Placement changes from the animators on the widget and its parents (a star popping in, a panel
// sliding), which the UI's own layout does not include.
Affine2 AnimatedPlacement(const engine::GameObject& object, Affine2 place) {
  // Goes from the widget outwards, so a parent's motion applies on top of what its children
  // already did. The canvas is tested last in the loop, so an animator on the canvas itself still
  // counts.
  for (const engine::Transform* t = &object.transform(); t; t = t->Parent()) {
    const engine::GameObject& o = t->Object();
    if (o.GetComponent<engine::Animator>()) {
      const engine::AnimatedPose pose = engine::LocalPoseOf(o);
      // A pose at rest would change nothing, so the frame is resolved only for objects that are
      // really moved.
      if (!(pose == engine::AnimatedPose{})) {
        const engine::ui::UiFrame frame = engine::ui::ResolveFrame(o);
        // Poses are in UI units and the placement in pixels, hence the scaling of the position;
        // the z rotation and scale need no conversion.
        place = place.Then(Affine2::About(frame.pivot, pose.rotation.z, {pose.scale.x, pose.scale.y},
                                          {pose.position.x * frame.unitsToPixels.x, pose.position.y * frame.unitsToPixels.y}));
      }
    }
    if (o.GetComponent<engine::ui::Canvas>()) break;
  }
  return place;
}

}  // namespace

// Applies this transform first and `o` second. The order matters: doubling and then moving by 10
// takes 3 to 16, while the reverse takes it to 26.
Affine2 Affine2::Then(const Affine2& o) const {
  return {o.a * a + o.c * b, o.b * a + o.d * b, o.a * c + o.c * d, o.b * c + o.d * d,
          o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
}

Affine2 Affine2::About(Vec2 pivot, float degrees, Vec2 scale, Vec2 offset) {
  const float r = degrees * engine::kDegToRad, cs = std::cos(r), sn = std::sin(r);
  Affine2 m{cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, 0, 0};
  // With the translation still zero, this shows where scale and rotation carry the pivot; the
  // difference is then taken back so that it lands on pivot + offset. Doubling about x = 10 moves
  // the pivot to 20, so tx becomes -10.
  const Vec2 moved = m.Apply(pivot);
  m.tx = pivot.x - moved.x + offset.x;
  m.ty = pivot.y - moved.y + offset.y;
  return m;
}

bool UiRenderer::LoadFontEntry(const std::string& path, FontEntry& entry, std::string* error) {
  if (!entry.font.Load(path, error)) return false;
  const BakedFont& baked = entry.font.Baked();
  // White glyphs with their coverage as alpha, so the one quad shader draws text too.
  RgbaImage image;
  image.width = baked.atlasWidth;
  image.height = baked.atlasHeight;
  image.pixels.assign(baked.coverage.size() * 4, 255);
  for (size_t i = 0; i < baked.coverage.size(); ++i) image.pixels[i * 4 + 3] = baked.coverage[i];
  entry.texture.Upload(image, true);
  return true;
}

bool UiRenderer::Init(const Options& options, std::string* error) {
  options_ = options;
  if (!LoadFontEntry(options.fontPath, regular_, error)) return false;
  // The regular font is required but the bold one is not, so its message goes to a local string
  // and the caller's `error` stays untouched when Init succeeds.
  std::string boldError;
  haveBold_ = LoadFontEntry(options.boldFontPath, bold_, &boldError);
  if (!haveBold_) engine::Log::Warning("Desktop: " + boldError + "; bold texts use the regular font");
  lines_.reserve(16);
  return true;
}

UiRenderer::FontEntry* UiRenderer::FontFor(const engine::ui::Text& text) {
  // A font that failed once is skipped from then on, so its warning appears once and the folders
  // are not searched every frame. A custom font is used as it is: `bold` only chooses between the
  // two default ones.
  if (!text.font.empty() && !failedFonts_.count(text.font)) {
    if (auto it = custom_.find(text.font); it != custom_.end()) return &it->second;
    std::string error;
    const std::string path = FindAssetFile(options_.assetRoots, text.font, {"", ".ttf", ".otf"}, &error);
    FontEntry entry;
    if (!path.empty() && LoadFontEntry(path, entry, &error))
      return &custom_.emplace(text.font, std::move(entry)).first->second;
    engine::Log::Warning("Desktop: font '" + text.font + "' of text '" + text.Object().Name() +
                         "' cannot be used (" + error + "); the default font is used instead");
    failedFonts_[text.font] = true;
  }
  return text.bold && haveBold_ ? &bold_ : &regular_;
}

void UiRenderer::Begin(int width, int height, QuadBatch& batch, const ShaderProgram& program, TextureCache& textures) {
  batch_ = &batch;
  textures_ = &textures;
  width_ = width;
  height_ = height;
  clip_ = {{0, 0}, {static_cast<float>(width), static_cast<float>(height)}};
  // This records that the scissor test is off without switching it off; End leaves it disabled for
  // the next Begin.
  clipping_ = false;
  program.Use();
  const Mat4 projection = Mat4::Orthographic(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
  glUniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, projection.m);
  glUniform1i(program.Uniform("uTexture"), 0);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor so that drawing over an opaque target keeps it opaque: 0.5
  // over 1 gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, width, height);
}

void UiRenderer::End() {
  // Flush first: the queued quads still need the blending and the scissor that are switched off
  // next.
  batch_->Flush();
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  batch_ = nullptr;
}

void UiRenderer::SetClip(const UiRect& clip) {
  const UiRect whole{{0, 0}, {static_cast<float>(width_), static_cast<float>(height_)}};
  const bool wanted = !(clip.min.x <= 0 && clip.min.y <= 0 && clip.max.x >= whole.max.x && clip.max.y >= whole.max.y);
  // Nothing to do if the clip is unchanged, or if both the old and the new one cover the whole
  // screen. Returning early keeps the batch together.
  if (wanted == clipping_ && (!wanted || clip == clip_)) return;
  // The queued quads belong to the old clip and must be drawn before the scissor changes.
  batch_->Flush();
  clipping_ = wanted;
  clip_ = clip;
  if (!wanted) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  // Rounds outwards so partly covered pixels stay visible: 10.4 to 20.2 becomes 10 to 21, a width
  // of 11. A clip entirely off screen would give a negative size, which glScissor rejects, so it
  // is held at 0.
  const int x0 = static_cast<int>(std::floor(std::max(clip.min.x, 0.0f)));
  const int y0 = static_cast<int>(std::floor(std::max(clip.min.y, 0.0f)));
  const int x1 = static_cast<int>(std::ceil(std::min(clip.max.x, whole.max.x)));
  const int y1 = static_cast<int>(std::ceil(std::min(clip.max.y, whole.max.y)));
  glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
}

void UiRenderer::Emit(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Vec2 uv0, Vec2 uv1, Color color, const Affine2& place) {
  // p0 bottom-left, p1 bottom-right, p2 top-right, p3 top-left; uv0 is the top-left texture corner.
  auto v = [&](Vec2 p, float u, float t) {
    const Vec2 q = place.Apply(p);
    return QuadBatch::Vertex({q.x, q.y, 0}, u, t, color);
  };
  batch_->Quad(v(p0, uv0.x, uv1.y), v(p1, uv1.x, uv1.y), v(p2, uv1.x, uv0.y), v(p3, uv0.x, uv0.y));
}

void UiRenderer::FillRect(const UiRect& rect, Color color, const std::string& sprite, const Affine2& place) {
  batch_->SetTexture(textures_->Sprite(sprite).Id());
  Emit(rect.min, {rect.max.x, rect.min.y}, rect.max, {rect.min.x, rect.max.y}, {0, 0}, {1, 1}, color, place);
}

// Draws nine quads: corners keep their size, edges stretch one way and the middle both ways. A
// width of 200 with a border of 24 gives columns of 24, 152 and 24. The border must not exceed
// half of either side, or the columns or rows would cross.
void UiRenderer::EmitSliced(const UiRect& r, float border, float uvBorder, Color color, const Affine2& place) {
  const float xs[4] = {r.min.x, r.min.x + border, r.max.x - border, r.max.x};
  const float ys[4] = {r.min.y, r.min.y + border, r.max.y - border, r.max.y};
  const float us[4] = {0, uvBorder, 1 - uvBorder, 1};
  const float vs[4] = {1, 1 - uvBorder, uvBorder, 0};  // v runs down the picture, y up the screen
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      Emit({xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}, {us[i], vs[j + 1]},
           {us[i + 1], vs[j]}, color, place);
}

void UiRenderer::EmitRadial(const UiRect& r, const engine::ui::Image& image, Color color, const Affine2& place) {
  const float fill = image.FillAmount();
  if (fill <= 0) return;
  // Angles in degrees, counter-clockwise from +x; the fill sweeps from its origin side.
  static constexpr float kOriginAngle[4] = {-90, 0, 90, 180};
  const float start = kOriginAngle[std::clamp(image.fillOrigin, 0, 3)];
  const float sweep = (image.fillClockwise ? -360.0f : 360.0f) * fill;
  const Vec2 c = r.Center();
  const float hx = r.Width() * 0.5f, hy = r.Height() * 0.5f;
  // The point where a ray from the centre at `deg` leaves the rectangle (in the unit square first,
  // so the corners sit at 45 degrees and the texture maps one to one).
  auto edge = [&](float deg, Vec2& uv) {
    const float a = deg * engine::kDegToRad;
    float x = std::cos(a), y = std::sin(a);
    const float m = std::max(std::fabs(x), std::fabs(y));
    // Dividing by the larger component pushes the point out to the square's side: 30 degrees gives
    // (0.866, 0.5), which becomes (1, 0.577).
    x /= m, y /= m;
    uv = {0.5f + x * 0.5f, 0.5f - y * 0.5f};
    return Vec2{c.x + x * hx, c.y + y * hy};
  };
  auto vertex = [&](Vec2 p, Vec2 uv) {
    const Vec2 q = place.Apply(p);
    return QuadBatch::Vertex({q.x, q.y, 0}, uv.x, uv.y, color);
  };
  // Break the sweep at every corner it passes, so each piece is a flat triangle.
  float from = start;
  const float end = start + sweep;
  const float dir = sweep < 0 ? -1.0f : 1.0f;
  const QuadVertex centre = vertex(c, {0.5f, 0.5f});
  // A quarter fill clockwise from the top runs from 90 to 0: the corner at 45 splits it into two
  // triangles, 90 to 45 and 45 to 0. The small tolerance stops a sliver left by rounding from
  // adding another.
  while ((end - from) * dir > 1e-4f) {
    // Next corner angle (45 + k*90) strictly beyond `from` in the sweep direction.
    float corner = dir > 0 ? std::floor((from - 45.0f) / 90.0f + 1.0f) * 90.0f + 45.0f
                           : std::ceil((from - 45.0f) / 90.0f - 1.0f) * 90.0f + 45.0f;
    // Rounding can return the corner `from` already stands on; stepping on to the next one keeps
    // the loop moving.
    if ((corner - from) * dir < 1e-4f) corner += dir * 90.0f;
    const float to = (corner - end) * dir < 0 ? corner : end;
    Vec2 uvA, uvB;
    const Vec2 a = edge(from, uvA), b = edge(to, uvB);
    batch_->Triangle(centre, vertex(a, uvA), vertex(b, uvB));
    from = to;
  }
}

void UiRenderer::DrawImage(const engine::ui::Image& image, const engine::ui::UiDrawItem& item, Color color,
                           const Affine2& place) {
  const Texture& texture = textures_->Sprite(image.sprite);
  batch_->SetTexture(texture.Id());
  UiRect r = item.rect;
  // The size checks also keep the divisions below away from zero.
  if (image.preserveAspect && texture.Width() > 0 && texture.Height() > 0 && r.Width() > 0 && r.Height() > 0) {
    // Fit the picture inside the rectangle, centred.
    const float aspect = static_cast<float>(texture.Width()) / static_cast<float>(texture.Height());
    const Vec2 c = r.Center();
    float w = r.Width(), h = r.Height();
    // A 2:1 picture in a 100 x 100 rectangle is limited by its width: 1 is not above 2, so the
    // height becomes 50.
    if (w / h > aspect)
      w = h * aspect;
    else
      h = w / aspect;
    r = {{c.x - w * 0.5f, c.y - h * 0.5f}, {c.x + w * 0.5f, c.y + h * 0.5f}};
  }
  using engine::ui::FillMethod;
  using engine::ui::ImageType;
  if (image.type == ImageType::Filled) {
    const float f = image.FillAmount();
    if (image.fillMethod == FillMethod::Radial360) {
      EmitRadial(r, image, color, place);
      return;
    }
    // Straight fills cut the rectangle and the texture by the same share, so the picture is
    // uncovered rather than squeezed. At 0.25 from the right, a 200-pixel image keeps its last 50
    // pixels and u from 0.75 to 1.
    Vec2 uv0{0, 0}, uv1{1, 1};
    if (image.fillMethod == FillMethod::Horizontal) {
      if (image.fillOrigin == 1) {
        r.min.x = r.max.x - r.Width() * f;
        uv0.x = 1 - f;
      } else {
        r.max.x = r.min.x + r.Width() * f;
        uv1.x = f;
      }
    } else {
      if (image.fillOrigin == 1) {
        r.min.y = r.max.y - r.Height() * f;
        uv1.y = f;  // from the top of the picture down
      } else {
        r.max.y = r.min.y + r.Height() * f;
        uv0.y = 1 - f;
      }
    }
    if (f > 0) Emit(r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}, uv0, uv1, color, place);
    return;
  }
  if (image.sprite == engine::sprites::kRoundedRect && !image.preserveAspect) {
    // The built-in rounded rectangle keeps round corners however it is stretched (sliced or not):
    // stretching it whole would turn a wide button into an ellipse.
    const float border = std::min({r.Width() * 0.5f, r.Height() * 0.5f, 24.0f * item.unitsToPixels.y});
    EmitSliced(r, border, kRoundedCornerFraction, color, place);
    return;
  }
  Emit(r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}, {0, 0}, {1, 1}, color, place);
}

void UiRenderer::DrawTextWith(FontEntry& entry, std::string_view text, const UiRect& rect, float pixels,
                              engine::ui::TextAlignment align, Color color, bool wrap, const Affine2& place) {
  if (text.empty() || pixels <= 0.5f) return;
  const Font& font = entry.font;
  BreakLines(font, text, pixels, rect.Width(), wrap, lines_);
  // Relies on the alignment values running row by row, three to a row: 5 gives row 1, column 2,
  // which is middle right.
  const int a = static_cast<int>(align);
  const int row = a / 3, column = a % 3;  // row 0 upper, 1 middle, 2 lower; column 0 left, 1 centre, 2 right
  const float lineHeight = font.LineHeight(pixels);
  const float ascent = font.Ascent(pixels), descent = font.Descent(pixels);
  // Descent is negative, so subtracting it adds height: three lines of 20 with ascent 15 and
  // descent -5 take 40 + 15 + 5 = 60 pixels.
  const float blockHeight = lineHeight * static_cast<float>(lines_.size() - 1) + ascent - descent;
  float top = rect.max.y;
  if (row == 1) top = rect.Center().y + blockHeight * 0.5f;
  if (row == 2) top = rect.min.y + blockHeight;
  const BakedFont& baked = font.Baked();
  const float scale = pixels / Font::kBakePixels;
  const float invW = 1.0f / static_cast<float>(baked.atlasWidth), invH = 1.0f / static_cast<float>(baked.atlasHeight);
  batch_->SetTexture(entry.texture.Id());
  float baseline = top - ascent;
  for (const TextLine& line : lines_) {
    float pen = rect.min.x;
    if (column == 1) pen = rect.Center().x - line.width * 0.5f;
    if (column == 2) pen = rect.max.x - line.width;
    // Whole pixels keep small text crisp.
    pen = std::round(pen);
    // Rounds a copy, leaving `baseline` exact, so rounding errors do not add up from line to line.
    const float y = std::round(baseline);
    for (size_t i = line.begin; i < line.end;) {
      // NextCodepoint moves `i` past the bytes it reads; the loop has no step of its own.
      const uint32_t c = NextCodepoint(text, i);
      const BakedGlyph& g = font.Glyph(c);
      // A glyph without width in the atlas draws nothing but still moves the pen.
      if (g.u1 > g.u0) {
        const float x0 = pen + g.x0 * scale, x1 = pen + g.x1 * scale;
        // The glyph's y runs down and the screen's runs up, hence the minus: a y0 of -12 puts the
        // top 12 above the baseline at the baked size.
        const float yTop = y - g.y0 * scale, yBottom = y - g.y1 * scale;
        Emit({x0, yBottom}, {x1, yBottom}, {x1, yTop}, {x0, yTop}, {g.u0 * invW, g.v0 * invH},
             {g.u1 * invW, g.v1 * invH}, color, place);
      }
      pen += g.advance * scale;
    }
    baseline -= lineHeight;
  }
}

void UiRenderer::DrawText(std::string_view text, const UiRect& rect, float pixels, engine::ui::TextAlignment align,
                          Color color, bool bold, bool wrap, const Affine2& place) {
  DrawTextWith(bold && haveBold_ ? bold_ : regular_, text, rect, pixels, align, color, wrap, place);
}

void UiRenderer::Render(engine::World& world, int width, int height, QuadBatch& batch, const ShaderProgram& program,
                        TextureCache& textures) {
  // Reset before the early returns, so a frame without UI counts zero items. Those returns also
  // come before Begin, so they leave the GL state alone.
  items_ = 0;
  auto* ui = world.FindService<engine::ui::UiSystem>();
  if (!ui) return;
  // The draw list is read after the layout, so it reflects this frame's positions.
  ui->Layout();
  const auto& list = ui->DrawList();
  if (list.empty()) return;
  Begin(width, height, batch, program, textures);
  for (const engine::ui::UiDrawItem& item : list) {
    const engine::ui::Graphic& graphic = *item.graphic;
    const Color color = Multiply(Multiply(graphic.color, engine::AnimatedTintOf(*item.object)), ButtonTint(graphic));
    // Skipped before SetClip, so an invisible item cannot force a flush.
    if (color.a <= 0.001f) continue;
    SetClip(item.clip);
    if (item.clip.Empty()) continue;
    // The item's own rotation comes first, and the animators then move the rotated result.
    Affine2 place = item.rotationDegrees != 0 ? Affine2::About(item.pivot, item.rotationDegrees, {1, 1}, {}) : Affine2{};
    place = AnimatedPlacement(*item.object, place);
    // Whatever is not an image is cast to text, so a new kind of graphic needs its own branch
    // here.
    if (graphic.Kind() == engine::ui::GraphicKind::Image) {
      DrawImage(static_cast<const engine::ui::Image&>(graphic), item, color, place);
    } else {
      const auto& text = static_cast<const engine::ui::Text&>(graphic);
      DrawTextWith(*FontFor(text), text.text, item.rect, text.fontSize * item.unitsToPixels.y, text.alignment, color,
                   text.wrap, place);
    }
    ++items_;
  }
  End();
}

}  // namespace desktop
