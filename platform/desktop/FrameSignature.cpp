/*
 * Folds the drawable size, the main camera's background and the UI draw items, in drawing order,
 * into one 64-bit hash, so that an equal value on the next frame means the same picture. Each item
 * adds its own placement and colour, then what it inherits from its ancestors, then the fields of
 * its kind. A new property that affects drawing has to be added here, or changing it alone will
 * not cause a redraw.
 */
#include "platform/desktop/FrameSignature.h"

#include <cstring>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace desktop {

namespace {

// FNV-1a over the bytes handed in.
class Hash {
 public:
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& v) {
    // Hashes the raw bytes, which suits plain values. A std::string passed here would hash its
    // internals rather than its text, so callers wrap strings in string_view.
    Bytes(&v, sizeof(v));
  }
  void Add(std::string_view text) {
    // The length goes first so that "ab", "c" and "a", "bc" hash differently.
    Add(text.size());
    Bytes(text.data(), text.size());
  }
  void Add(const engine::Color& c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
  void Add(const engine::Vec2& v) { Add(v.x), Add(v.y); }
  void Add(const engine::Vec3& v) { Add(v.x), Add(v.y), Add(v.z); }
  void Add(const engine::ui::UiRect& r) { Add(r.min), Add(r.max); }
  // 0 is reserved for "draw it", so a hash that happens to be 0 becomes 1.
  uint64_t Value() const { return value_ ? value_ : 1; }

 private:
  uint64_t value_ = 14695981039346656037ull;
};

// What the drawing takes from the widget's ancestors: animator poses and tints, button states.
void AddAncestry(Hash& hash, const engine::GameObject& object) {
  hash.Add(engine::AnimatedTintOf(object));
  // Climbs from the widget up to and including the nearest canvas; nothing above that is hashed.
  for (const engine::Transform* t = &object.transform(); t; t = t->Parent()) {
    const engine::GameObject& o = t->Object();
    if (o.GetComponent<engine::Animator>()) {
      const engine::AnimatedPose pose = engine::LocalPoseOf(o);
      hash.Add(pose.position), hash.Add(pose.rotation), hash.Add(pose.scale);
    }
    // A disabled button adds a fixed colour, so changes to its state colour do not count
    // meanwhile.
    if (const auto* button = o.GetComponent<engine::ui::Button>()) hash.Add(button->Enabled() ? button->StateColor() : engine::Color{});
    if (o.GetComponent<engine::ui::Canvas>()) break;
  }
}

}  // namespace

uint64_t FrameSignature(engine::World& world, int width, int height, bool sceneDrewObjects) {
  if (sceneDrewObjects) return 0;
  Hash hash;
  hash.Add(width), hash.Add(height);
  if (const engine::Camera* camera = engine::Camera::Main(world)) hash.Add(camera->backgroundColor);
  auto* ui = world.FindService<engine::ui::UiSystem>();
  if (!ui) return hash.Value();
  ui->Layout();
  for (const engine::ui::UiDrawItem& item : ui->DrawList()) {
    const engine::ui::Graphic& graphic = *item.graphic;
    hash.Add(item.object), hash.Add(item.rect), hash.Add(item.clip), hash.Add(item.pivot);
    hash.Add(item.rotationDegrees), hash.Add(item.unitsToPixels), hash.Add(graphic.color);
    AddAncestry(hash, *item.object);
    // The cast is unchecked and whatever is not an Image is read as Text, so a new kind needs its
    // own branch.
    if (graphic.Kind() == engine::ui::GraphicKind::Image) {
      const auto& image = static_cast<const engine::ui::Image&>(graphic);
      hash.Add(std::string_view(image.sprite)), hash.Add(image.type), hash.Add(image.fillMethod);
      hash.Add(image.fillOrigin), hash.Add(image.fillClockwise), hash.Add(image.preserveAspect);
      hash.Add(image.FillAmount());
    } else {
      const auto& text = static_cast<const engine::ui::Text&>(graphic);
      hash.Add(std::string_view(text.text)), hash.Add(text.fontSize), hash.Add(text.alignment);
      hash.Add(text.bold), hash.Add(text.wrap), hash.Add(std::string_view(text.font));
    }
  }
  return hash.Value();
}

}  // namespace desktop
