// Component lookup by type answers as dynamic_cast would: the type itself or one derived from it,
// first in the order the components were added, never a destroyed one.
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

struct Shape : engine::ComponentOf<Shape> {};
struct Round : engine::ComponentOf<Round, Shape> {};
struct Ball final : engine::ComponentOf<Ball, Round> {};
struct Label : engine::ComponentOf<Label> {};

TEST(ComponentLookup, FindsTheTypeOrADerivedOneInOrder) {
  engine::World world;
  auto& object = world.CreateObject("object");
  auto& label = object.AddComponent<Label>();
  auto& round = object.AddComponent<Round>();
  auto& ball = object.AddComponent<Ball>();
  auto& shape = object.AddComponent<Shape>();
  // Twice each: the second answer comes from what the first one learnt.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(object.GetComponent<Label>(), &label);
    EXPECT_EQ(object.GetComponent<Shape>(), &round) << "a derived type that comes first";
    EXPECT_EQ(object.GetComponent<Round>(), &round);
    EXPECT_EQ(object.GetComponent<Ball>(), &ball);
    EXPECT_EQ(object.GetComponents<Shape>(), (std::vector<Shape*>{&round, &ball, &shape}));
    EXPECT_EQ(object.GetComponents<Round>(), (std::vector<Round*>{&round, &ball}));
    EXPECT_EQ(object.GetComponent<engine::Component>(), &label);
  }
  auto& other = world.CreateObject("other");
  other.AddComponent<Label>();
  EXPECT_EQ(other.GetComponent<Shape>(), nullptr);
  EXPECT_EQ(other.GetComponent<Ball>(), nullptr);
  // A copy's components are found like the original's.
  engine::GameObject& copy = world.Instantiate(object);
  EXPECT_EQ(copy.GetComponents<Shape>().size(), 3u);
  EXPECT_NE(copy.GetComponent<Ball>(), &ball);
}

}  // namespace
