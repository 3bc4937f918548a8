/*
 * Turns a shape name into a picture by choosing a signed distance function, negative inside the
 * outline, and sampling it once per pixel. The distance, scaled to pixels, becomes the alpha,
 * while the colour stays white. The shapes are described independently of the image size, so one
 * description serves every size.
 */
#include "platform/gl/SpriteShapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

namespace desktop {

namespace {

struct P {
  float x, y;
};

float Length(P p) { return std::sqrt(p.x * p.x + p.y * p.y); }

// Signed distance to a closed polygon (negative inside).
float PolygonDistance(P p, const std::vector<P>& poly) {
  float best = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const P a = poly[j], b = poly[i];
    const P e{b.x - a.x, b.y - a.y}, w{p.x - a.x, p.y - a.y};
    // Clamping keeps the nearest point on the edge itself rather than on its endless line.
    // Consecutive points must differ, or this divides by zero.
    const float t = engine::Clamp01((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y));
    best = std::min(best, Length({w.x - e.x * t, w.y - e.y * t}));
    // Even-odd rule: each edge crossed to the right of p flips the state. The first test also
    // rules out level edges, so the division by b.y - a.y is never by zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside ? -best : best;
}

std::vector<P> Star() {
  std::vector<P> pts;
  for (int i = 0; i < 10; ++i) {
    // Tips at radius 0.5 alternate with notches at 0.2, starting with a tip straight up.
    const float r = i % 2 == 0 ? 0.5f : 0.2f;
    const float a = (90.0f + 36.0f * i) * engine::kDegToRad;
    pts.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return pts;
}

}  // namespace

bool MakeShapeImage(std::string_view name, int size, RgbaImage& out) {
  // Distance functions in unit space: the image spans -0.5..0.5, y up.
  std::function<float(P)> distance;
  if (name == engine::sprites::kSquare) {
    distance = [](P p) { return std::max(std::fabs(p.x), std::fabs(p.y)) - 0.5f; };
  } else if (name == engine::sprites::kCircle) {
    distance = [](P p) { return Length(p) - 0.5f; };
  } else if (name == engine::sprites::kRing) {
    // A band 0.08 to either side of radius 0.42, so it covers 0.34 to 0.5.
    distance = [](P p) { return std::fabs(Length(p) - 0.42f) - 0.08f; };
  } else if (name == engine::sprites::kFrame) {
    distance = [](P p) { return std::fabs(std::max(std::fabs(p.x), std::fabs(p.y)) - 0.44f) - 0.06f; };
  } else if (name == engine::sprites::kRoundedRect) {
    distance = [](P p) {
      const float r = kRoundedCornerFraction;
      const P q{std::fabs(p.x) - (0.5f - r), std::fabs(p.y) - (0.5f - r)};
      // q is measured from the corner circle's centre. At p = (0.5, 0) it is (0.25, -0.25), which
      // gives 0.25 + 0 - 0.25 = 0, exactly on the outline.
      return Length({std::max(q.x, 0.0f), std::max(q.y, 0.0f)}) + std::min(std::max(q.x, q.y), 0.0f) - r;
    };
  } else if (name == engine::sprites::kStar) {
    const std::vector<P> star = Star();
    distance = [star](P p) { return PolygonDistance(p, star); };
  } else if (name == engine::sprites::kTriangle) {
    const std::vector<P> tri{{0, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}};
    distance = [tri](P p) { return PolygonDistance(p, tri); };
  } else {
    return false;
  }
  out.width = out.height = size;
  out.pixels.assign(static_cast<size_t>(size) * size * 4, 255);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Pixel centres; row 0 is the top of the picture.
      const P p{(x + 0.5f) / size - 0.5f, 0.5f - (y + 0.5f) / size};
      const float d = distance(p) * size;  // in pixels
      // The edge fades over one pixel: half a pixel inside is opaque, half a pixel outside is
      // clear, and d = 0 gives 128.
      const float alpha = engine::Clamp01(0.5f - d);
      out.pixels[(static_cast<size_t>(y) * size + x) * 4 + 3] = static_cast<uint8_t>(std::lround(alpha * 255));
    }
  return true;
}

}  // namespace desktop
