#include "platform/gl/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/render/SpriteRenderer.h"
#include "platform/gl/UiRenderer.h"

namespace desktop {

using engine::Color;
using engine::Vec2;
using engine::ui::UiRect;

namespace {
// Sizes follow the screen's shorter side, so the overlay reads the same on any window.
float Unit(Vec2 screen) { return std::min(screen.x, screen.y) / 100.0f; }
}  // namespace

void AdOverlay::Show(float durationSeconds, ClosedCallback onClosed) {
  if (active_) Finish(false);
  active_ = true;
  duration_ = std::max(0.0f, durationSeconds);
  elapsed_ = 0;
  onClosed_ = std::move(onClosed);
}

void AdOverlay::Finish(bool watched) {
  active_ = false;
  // The callback may show another video: take it out before calling.
  ClosedCallback callback = std::move(onClosed_);
  onClosed_ = nullptr;
  if (callback) callback(watched);
}

void AdOverlay::Tick(double realSeconds) {
  if (!active_) return;
  elapsed_ += std::max(0.0, realSeconds);
  if (elapsed_ >= duration_) Finish(true);
}

void AdOverlay::Press(Vec2 point, Vec2 screen) {
  if (active_ && CloseButton(screen).Contains(point)) Finish(false);
}

void AdOverlay::Close() {
  if (active_) Finish(false);
}

UiRect AdOverlay::CloseButton(Vec2 screen) {
  const float u = Unit(screen), size = 12 * u, margin = 3 * u;
  return {{screen.x - margin - size, screen.y - margin - size}, {screen.x - margin, screen.y - margin}};
}

void AdOverlay::Draw(UiRenderer& ui, int width, int height) const {
  if (!active_) return;
  const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
  const float u = Unit(screen);
  const float t = duration_ > 0 ? static_cast<float>(elapsed_ / duration_) : 1.0f;
  ui.FillRect({{0, 0}, screen}, {0.04f, 0.03f, 0.09f, 0.97f});
  // A slowly turning star stands in for the video's picture.
  const Vec2 c{screen.x * 0.5f, screen.y * 0.55f};
  const float r = 18 * u;
  const float angle = static_cast<float>(elapsed_) * 40.0f;
  const Affine2 spin = Affine2::About(c, angle, {1, 1}, {});
  ui.FillRect({{c.x - r, c.y - r}, {c.x + r, c.y + r}}, {0.95f, 0.75f, 0.2f, 1}, engine::sprites::kStar, spin);
  ui.DrawText("Rewarded video", {{0, c.y + r + 4 * u}, {screen.x, c.y + r + 14 * u}}, 7 * u,
              engine::ui::TextAlignment::MiddleCenter, Color::White(), true, false);
  char line[64];
  // The game grants its reward when the video opens; the overlay only says how long it runs.
  std::snprintf(line, sizeof(line), "Reward granted - video ends in %d s", static_cast<int>(std::ceil(std::max(0.0, Remaining()))));
  ui.DrawText(line, {{0, c.y - r - 12 * u}, {screen.x, c.y - r - 3 * u}}, 5 * u,
              engine::ui::TextAlignment::MiddleCenter, {0.8f, 0.8f, 0.9f, 1}, false, false);
  // Progress bar along the bottom.
  const float barY = 8 * u, barH = 2 * u, barX = 10 * u, barW = screen.x - 20 * u;
  ui.FillRect({{barX, barY}, {barX + barW, barY + barH}}, {1, 1, 1, 0.2f});
  ui.FillRect({{barX, barY}, {barX + barW * std::clamp(t, 0.0f, 1.0f), barY + barH}}, {0.95f, 0.75f, 0.2f, 1});
  // Close button.
  const UiRect close = CloseButton(screen);
  ui.FillRect(close, {1, 1, 1, 0.15f}, engine::sprites::kCircle);
  ui.DrawText("\xe2\x9c\x95", close, 7 * u, engine::ui::TextAlignment::MiddleCenter, Color::White(), false, false);
}

}  // namespace desktop
