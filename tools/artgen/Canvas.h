// A small RGBA picture with the drawing the artwork needs: shapes given by an inside test,
// painted with 4x4 supersampling so their edges are smooth, and written as PNG.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace artgen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

Rgba Mix(Rgba a, Rgba b, float t);
// Hue in turns (0..1), saturation and value 0..1.
Rgba Hsv(float hue, float saturation, float value, float alpha = 1);

class Canvas {
 public:
  Canvas(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Paints every pixel with colour(u, v), u and v in 0..1 from the top-left corner.
  void Fill(const std::function<Rgba(float u, float v)>& colour);
  // Paints colour(u, v) over the pixels where inside(u, v) holds, weighted by coverage.
  void Shape(const std::function<bool(float u, float v)>& inside, const std::function<Rgba(float u, float v)>& colour);
  void Shape(const std::function<bool(float u, float v)>& inside, Rgba colour);

  // Writes a PNG; false with `error` set when the file cannot be written.
  bool WritePng(const std::string& path, std::string& error) const;

 private:
  void Blend(int x, int y, Rgba c, float coverage);
  int width_, height_;
  std::vector<float> pixels_;  // straight RGBA
};

}  // namespace artgen
