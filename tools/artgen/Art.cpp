/*
 * Computes pictures as functions of u and v, which run from 0 to 1 with v growing downward, and
 * paints them in layers onto a Canvas. A seed starts a Dice, whose draws settle the pattern before
 * painting begins, while the hue comes from the caller or, for the backdrop, from the first draw.
 * The order of the draws is part of the result: adding, removing or swapping one changes the
 * pictures for existing seeds. Later shapes cover earlier ones, so the order of the painting calls
 * matters too.
 */
#include "tools/artgen/Art.h"

#include <array>
#include <cmath>

namespace artgen {

namespace {

constexpr float kPi = 3.14159265358979f;

// A small deterministic generator (xorshift) for the choices made from a seed.
struct Dice {
  // Must not be 0: the shifts and xors would keep it at 0 and every draw would return 0. Seed
  // never returns 0 for this reason.
  uint32_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The low 24 bits divided by 2^24 fit a float exactly, so the result is at least 0 and stays
    // below 1.
    return (state & 0xFFFFFF) / float(0x1000000);
  }
};

// Distance from the centre, scaled so that 1 touches the middle of each side; the corners lie at
// about 1.41.
float Radius(float u, float v) { return std::hypot(u - 0.5f, v - 0.5f) * 2; }
float Angle(float u, float v) { return std::atan2(v - 0.5f, u - 0.5f); }

bool InStar(float u, float v, float outer, float inner) {
  // Point-in-polygon of a five-pointed star, one point up.
  std::array<float, 20> p{};
  // Ten corners 36 degrees apart alternate between the outer and inner radius. The first sits at
  // -90 degrees, which is up because v grows downward.
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 ? inner : outer;
    const float a = -kPi / 2 + i * kPi / 5;
    p[2 * i] = 0.5f + r * std::cos(a);
    p[2 * i + 1] = 0.5f + r * std::sin(a);
  }
  bool in = false;
  for (int i = 0, j = 9; i < 10; j = i++) {
    const float xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
    // Even-odd rule: each edge crossed to the right of the point flips the answer. The first test
    // also rules out yi == yj, so the division never meets a level edge.
    if ((yi > v) != (yj > v) && u < (xj - xi) * (v - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

// Inside test of the curve (x^2 + y^2 - 1)^3 = x^2 y^3, with y flipped to point up. On the middle
// line y runs from -1 to 1, so at scale 1 the heart spans v from about 0.175 to 0.945.
bool InHeart(float u, float v, float scale) {
  const float x = (u - 0.5f) / scale * 2.6f, y = (0.56f - v) / scale * 2.6f;
  const float a = x * x + y * y - 1;
  return a * a * a - x * x * y * y * y <= 0;
}

}  // namespace

uint32_t Seed(std::string_view name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h ? h : 1;
}

float SpreadHue(int index, float offset) {
  // Only the fraction is kept because hue is a circle: from offset 0, indexes 0, 1, 2, 3 give
  // about 0, 0.618, 0.236, 0.854.
  const float h = offset + index * 0.618034f;
  return h - std::floor(h);
}

Canvas SongDisc(uint32_t seed, float hue, int size) {
  Dice dice{seed};
  const float hue2 = hue + 0.25f + dice.Next() * 0.5f;
  // Next stays below 1, so the cast yields 0 to 4 and the disc gets 3 to 7 rings; petals likewise
  // come out as 3 to 9.
  const int rings = 3 + static_cast<int>(dice.Next() * 5);
  const int petals = 3 + static_cast<int>(dice.Next() * 7);
  const float twist = (dice.Next() - 0.5f) * 6;
  const float glow = 0.3f + dice.Next() * 0.4f;
  Canvas c(size, size);
  const Rgba deep = Hsv(hue, 0.75f, 0.35f), bright = Hsv(hue, 0.6f, 0.95f), accent = Hsv(hue2, 0.7f, 1.0f);
  c.Shape([](float u, float v) { return Radius(u, v) <= 1; },
          [&](float u, float v) {
            const float r = Radius(u, v), a = Angle(u, v);
            // The petal count has to be whole: the angle jumps from pi to -pi at the left side,
            // and only whole multiples make the sine meet there without a seam.
            const float wave = 0.5f + 0.5f * std::sin(a * petals + r * twist * kPi);
            const float band = 0.5f + 0.5f * std::cos(r * rings * 2 * kPi);
            // The weights 1 - r and r let the rings rule near the centre and the petals near the
            // rim, and keep the mix between deep and bright.
            Rgba col = Mix(deep, bright, band * (1 - r) + glow * wave * r);
            // The sixth power confines the accent to the petals' crests: a wave of 0.5 shrinks to
            // about 0.016, while 1 stays 1.
            col = Mix(col, accent, std::pow(wave, 6.0f) * 0.8f * r);
            return col;
          });
  // Grooves and a label in the middle, so the turning disc reads as a record.
  for (int i = 1; i <= 3; ++i) {
    // Grooves fall at radii 0.67, 0.79 and 0.91, clear of the label, which ends at 0.32.
    const float r0 = 0.55f + i * 0.12f;
    c.Shape([r0](float u, float v) { return std::fabs(Radius(u, v) - r0) < 0.008f; }, Rgba{0, 0, 0, 0.35f});
  }
  c.Shape([](float u, float v) { return Radius(u, v) <= 0.32f; }, Mix(accent, Rgba{1, 1, 1, 1}, 0.2f));
  c.Shape([petals](float u, float v) { return InStar(u, v, 0.12f, 0.05f) && petals > 0; }, deep);
  return c;
}

Canvas BallStyle(uint32_t seed, float hue, int size) {
  Dice dice{seed};
  const int stripes = 2 + static_cast<int>(dice.Next() * 6);
  // Taken from a bit of the seed itself, so it uses up no draw.
  const bool dots = (seed >> 7) & 1;
  const Rgba base = Hsv(hue, 0.7f, 0.9f), second = Hsv(hue + 0.5f, 0.5f, 1.0f);
  Canvas c(size, size);
  c.Shape([](float u, float v) { return Radius(u, v) <= 0.96f; },
          [&](float u, float v) {
            const float x = (u - 0.5f) * 2, y = (v - 0.5f) * 2;
            Rgba col = base;
            if (dots ? std::sin(x * stripes * kPi) * std::sin(y * stripes * kPi) > 0.55f
                     : std::sin((x + y) * stripes * kPi) > 0.6f)
              col = second;
            // Lit from the top left.
            const float light = std::max(0.0f, 1 - std::hypot(x + 0.35f, y + 0.35f) * 0.75f);
            // The fourth power keeps the shading at the rim: halfway out it is 0.0625, at the edge
            // 1, which darkens the colour by 45 percent.
            const float edge = std::pow(Radius(u, v) / 0.96f, 4.0f);
            col = Mix(col, Rgba{1, 1, 1, 1}, light * light * 0.55f);
            return Mix(col, Rgba{0, 0, 0, 1}, edge * 0.45f);
          });
  return c;
}

bool Icon(std::string_view name, int size, Canvas& out) {
  // The canvas is replaced before the name is looked up, so an unknown name also leaves the caller
  // with a blank picture.
  out = Canvas(size, size);
  const Rgba gold{1.0f, 0.8f, 0.25f, 1}, dim{0.42f, 0.4f, 0.55f, 1}, white{1, 1, 1, 1}, pink{1.0f, 0.33f, 0.45f, 1};
  if (name == "star-on" || name == "star-off") {
    const bool on = name == "star-on";
    out.Shape([](float u, float v) { return InStar(u, v, 0.48f, 0.2f); }, on ? gold : dim);
    if (on) out.Shape([](float u, float v) { return InStar(u, v, 0.3f, 0.12f); }, Rgba{1, 0.93f, 0.6f, 1});
  } else if (name == "heart-on") {
    out.Shape([](float u, float v) { return InHeart(u, v, 1.0f); }, pink);
  } else if (name == "heart-off") {
    // Cutting a smaller heart out of the full one leaves an outline with a transparent middle.
    out.Shape([](float u, float v) { return InHeart(u, v, 1.0f) && !InHeart(u, v, 0.72f); }, dim);
  } else if (name == "play") {
    // The half height shrinks linearly from 0.372 at the left side to 0 at the tip, u = 0.85.
    out.Shape([](float u, float v) { return u > 0.25f && u < 0.85f && std::fabs(v - 0.5f) < (0.85f - u) * 0.62f; }, white);
  } else if (name == "pause") {
    out.Shape([](float u, float v) { return v > 0.18f && v < 0.82f && ((u > 0.22f && u < 0.42f) || (u > 0.58f && u < 0.78f)); },
              white);
  } else if (name == "coin") {
    out.Shape([](float u, float v) { return Radius(u, v) <= 0.96f; }, Rgba{0.85f, 0.6f, 0.12f, 1});
    out.Shape([](float u, float v) { return Radius(u, v) <= 0.78f; }, gold);
    out.Shape([](float u, float v) { return InStar(u, v, 0.26f, 0.11f); }, Rgba{0.85f, 0.6f, 0.12f, 1});
  } else {
    return false;
  }
  return true;
}

Canvas Backdrop(uint32_t seed, int width, int height, bool splash) {
  Dice dice{seed};
  const float hue = 0.7f + dice.Next() * 0.1f;
  Canvas c(width, height);
  const Rgba top = Hsv(hue, 0.7f, splash ? 0.35f : 0.2f), bottom = Hsv(hue + 0.08f, 0.8f, splash ? 0.12f : 0.07f);
  c.Fill([&](float u, float v) {
    Rgba col = Mix(top, bottom, v);
    // A soft glow behind the title, or a few faint ones over the menu.
    const float gx = splash ? 0.5f : 0.2f, gy = splash ? 0.42f : 0.25f;
    // Scaling u by the aspect ratio measures both directions in picture heights, so the glow is
    // round on a tall picture; it fades out at 0.45 heights.
    const float d = std::hypot((u - gx) * width / height, v - gy);
    return Mix(col, Hsv(hue - 0.1f, 0.6f, 0.9f), std::max(0.0f, 0.45f - d) * (splash ? 1.2f : 0.5f));
  });
  for (int i = 0; i < (splash ? 0 : 6); ++i) {
    const float x = dice.Next(), y = dice.Next(), r = 0.05f + dice.Next() * 0.12f;
    const float aspect = float(width) / height;
    c.Shape([=](float u, float v) { return std::hypot((u - x) * aspect, v - y) < r; }, Rgba{1, 1, 1, 0.025f});
  }
  return c;
}

}  // namespace artgen
