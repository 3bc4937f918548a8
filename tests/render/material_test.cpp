/*
 * Checks how material colours are addressed and when renderers share a material or own one.
 * Colours are looked up by an integer ID computed from the property name. Renderers point at
 * shared materials until material() is called, which swaps the first slot for a private copy;
 * later writes through that copy stay with the one renderer.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

using engine::Color;
using engine::Material;
using engine::MeshRenderer;

namespace {
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
}  // namespace

TEST(Material, PropertyIdsAreStableDistinctAndUsableAtCompileTime) {
  static_assert(Material::PropertyId("_BaseColor") == Material::kBaseColor);
  // The second name is assembled at run time, so equal IDs show that the characters decide the
  // result and not the address of the text.
  EXPECT_EQ(Material::PropertyId("_BaseColor"), Material::PropertyId(std::string("_Base") + "Color"));
  EXPECT_NE(Material::PropertyId("_BaseColor"), Material::PropertyId("_EmissionColor"));
  EXPECT_NE(Material::PropertyId("_BaseColor"), Material::PropertyId("_basecolor")) << "names are case-sensitive";
  EXPECT_GE(Material::PropertyId("_BaseColor"), 0);
}

TEST(Material, ColourByIdAndByNameAreTheSameProperty) {
  Material m("Chip");
  EXPECT_FALSE(m.HasColor(Material::kBaseColor));
  // Reading does not tell an unset colour from one set to white; HasColor does.
  EXPECT_EQ(m.GetColor(Material::kBaseColor), Color::White()) << "unset colours read the shader default";
  m.SetColor(Material::PropertyId("_BaseColor"), kRed);
  EXPECT_EQ(m.GetColor("_BaseColor"), kRed);
  EXPECT_EQ(m.MainColor(), kRed);
  m.SetColor("_BaseColor", kBlue);
  // The colour was written once by ID and once by name, and both went to the same entry.
  EXPECT_EQ(m.Colors().size(), 1u) << "rewriting a property overwrites it";
  EXPECT_EQ(m.GetColor(Material::kBaseColor), kBlue);
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color::White()) << "other properties are untouched";
}

TEST(MeshRendererMaterial, OwnCopyLeavesTheSharedMaterialAlone) {
  engine::World world;
  auto shared = std::make_shared<Material>("Part");
  shared->SetMainColor(kRed);
  auto& a = world.CreateObject("a").AddComponent<MeshRenderer>();
  auto& b = world.CreateObject("b").AddComponent<MeshRenderer>();
  a.SetSharedMaterial(shared);
  b.SetSharedMaterial(shared);

  // This call makes the copy, so even code that only wants to read ends the sharing;
  // SharedMaterial() reads without that effect.
  Material& own = a.material();
  own.SetMainColor(kBlue);
  EXPECT_EQ(shared->MainColor(), kRed);
  EXPECT_EQ(b.SharedMaterial()->MainColor(), kRed) << "the other renderer still shows the shared colour";
  EXPECT_EQ(&a.material(), &own) << "the copy is made once and kept";
  EXPECT_EQ(a.OwnMaterial().get(), &own);
  // The copy has replaced the shared entry in the renderer's list, so SharedMaterial() returns it
  // too.
  EXPECT_NE(a.SharedMaterial(), shared) << "the renderer now draws its own copy";
  EXPECT_EQ(own.Name(), "Part (Instance)");
  EXPECT_TRUE(a.OwnsMaterial(0));
  EXPECT_FALSE(b.OwnsMaterial(0));

  // Writing the shared material reaches every renderer still using it, as one write colours all chips.
  shared->SetMainColor(Color::Black());
  // b follows the later write because it still points at the same object, while a keeps the blue
  // of its copy.
  EXPECT_EQ(b.SharedMaterial()->MainColor(), Color::Black());
  EXPECT_EQ(a.material().MainColor(), kBlue);

  // Giving the renderer a new list drops the copy; the next material() copies the new first entry.
  auto wall = std::make_shared<Material>("Wall Alpha");
  // The reference own belongs to the dropped copy, so it is not used from here on.
  a.SetSharedMaterials({wall, shared});
  EXPECT_EQ(a.SharedMaterial(), wall);
  EXPECT_FALSE(a.OwnsMaterial(0));
  a.material().SetMainColor(kRed);
  // The red went into a new copy of wall. The original never had a colour set and so still reads
  // as white.
  EXPECT_EQ(wall->MainColor(), Color::White());
}

TEST(MeshRendererMaterial, TemplateCopiesShareMaterialsUntilTheyAskForTheirOwn) {
  engine::World world;
  auto shared = std::make_shared<Material>("Part");
  auto& prefab = world.CreateTemplate("part");
  auto& original = prefab.AddComponent<MeshRenderer>();
  original.SetSharedMaterial(shared);
  original.material();  // the template made its own copy; copies of it must not write into that one

  auto& copy = world.Instantiate(prefab);
  auto* renderer = copy.GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // Instantiating copies the pointer, so at first the copy draws the very material that the
  // template made for itself.
  EXPECT_EQ(renderer->SharedMaterial(), original.SharedMaterial()) << "a copy starts with the same objects";
  // Ownership is not copied along with the pointer. If it were, the next material() call would
  // skip copying and paint the template blue.
  EXPECT_FALSE(renderer->OwnsMaterial(0));
  renderer->material().SetMainColor(kBlue);
  EXPECT_NE(original.SharedMaterial()->MainColor(), kBlue);
}

TEST(MeshRendererMaterial, MaterialWithoutAnyGivesAnEmptyOwnMaterial) {
  engine::World world;
  auto& r = world.CreateObject("bare").AddComponent<MeshRenderer>();
  EXPECT_EQ(r.SharedMaterial(), nullptr);
  r.material().SetMainColor(kRed);
  // With an empty list there is nothing to copy, so material() adds a new material as the first
  // entry and callers need no null check.
  ASSERT_EQ(r.SharedMaterials().size(), 1u);
  EXPECT_EQ(r.SharedMaterial()->MainColor(), kRed);
}
