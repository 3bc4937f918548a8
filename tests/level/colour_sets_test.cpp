// Every colour set's two part colours stay apart for players with the common colour-vision
// deficiencies: each pair is simulated (Machado, Oliveira and Fernandes 2009, full severity, on
// linear RGB) and must keep a CIE76 distance of at least kMinimumDistance in L*a*b*.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using Rgb = std::array<double, 3>;
using Matrix = std::array<Rgb, 3>;

constexpr double kMinimumDistance = 40;  // clearly different at a glance, under every simulation

struct Vision {
  const char* name;
  Matrix m;
};
constexpr Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia", {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

Rgb Simulated(const Rgb& srgb, const Matrix& m) {
  const Rgb l{Linear(srgb[0]), Linear(srgb[1]), Linear(srgb[2])};
  Rgb out{};
  for (int i = 0; i < 3; ++i) out[i] = std::clamp(m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2], 0.0, 1.0);
  return out;
}

Rgb Lab(const Rgb& l) {  // from linear RGB, D65
  const double x = (0.4124 * l[0] + 0.3576 * l[1] + 0.1805 * l[2]) / 0.95047;
  const double y = 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
  const double z = (0.0193 * l[0] + 0.1192 * l[1] + 0.9505 * l[2]) / 1.08883;
  const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Distance(const Rgb& a, const Rgb& b, const Matrix& m) {
  const Rgb la = Lab(Simulated(a, m)), lb = Lab(Simulated(b, m));
  return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

}  // namespace

TEST(ColourSets, EveryPairOfPartColoursStaysApartUnderEachColourVision) {
  std::ifstream file(std::string(VELMORA_SOURCE_ASSETS) + "/level/styles.json");
  ASSERT_TRUE(file) << "assets/level/styles.json";
  const nlohmann::json styles = nlohmann::json::parse(file)["styles"];
  ASSERT_FALSE(styles.empty());
  for (const auto& style : styles) {
    const Rgb a{style["firstPartColor"][0], style["firstPartColor"][1], style["firstPartColor"][2]};
    const Rgb b{style["secondPartColor"][0], style["secondPartColor"][1], style["secondPartColor"][2]};
    for (const Vision& v : kVisions)
      EXPECT_GE(Distance(a, b, v.m), kMinimumDistance)
          << style["name"].get<std::string>() << " under " << v.name << ": its two colours look alike";
  }
  // The check itself tells a near pair: the cyan and lavender Frost had before read 26 for deuteranopia.
  EXPECT_LT(Distance({0.55, 0.9, 1.0}, {0.75, 0.6, 1.0}, kVisions[2].m), kMinimumDistance);
}
