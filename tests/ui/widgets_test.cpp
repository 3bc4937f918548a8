/*
 * Sets fill amounts inside and outside the range on one image and reads back the value it keeps.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/World.h"
#include "engine/ui/Image.h"

TEST(Image, FillAmountStaysWithinZeroAndOne) {
  engine::World world;
  auto& image = world.CreateObject("counterFill").AddComponent<engine::ui::Image>();
  EXPECT_FLOAT_EQ(image.FillAmount(), 1.0f);
  struct Case {
    float in, out;
  };
  // NaN needs a case of its own: it compares false with both bounds, so a plain clamp would let it
  // through.
  const Case cases[] = {{0.25f, 0.25f}, {1.5f, 1.0f}, {-0.0033333332f, 0.0f},
                        {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {std::numeric_limits<float>::infinity(), 1.0f}};
  for (const Case& c : cases) {
    image.SetFillAmount(c.in);
    EXPECT_FLOAT_EQ(image.FillAmount(), c.out) << c.in;
  }
  // The countdown's pattern: subtracting from zero stays at zero.
  image.SetFillAmount(0);
  image.SetFillAmount(image.FillAmount() - 0.0033333332f);
  EXPECT_FLOAT_EQ(image.FillAmount(), 0);
}
