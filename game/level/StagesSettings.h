// One stage of the level (one per song, indexed by song ID): its song, sky, road materials and
// background scenery. Plain designer data.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "music/Song.h"

namespace engine {
class GameObject;
class Material;
class ParticleSystem;
}  // namespace engine
class IndependentEQ;

struct StagesSettings {
  music::SongHandle koreo;
  std::string eventID;
  std::string specialEffectID;
  engine::Ref<engine::ParticleSystem> specialEffect;
  std::shared_ptr<engine::Material> skybox;
  engine::Ref<engine::GameObject> background;  // a template
  bool coloredEQ = false;
  bool withSpaceship = false;
  std::vector<engine::Ref<IndependentEQ>> eqs;  // no reader; kept for the designers
  std::vector<std::shared_ptr<engine::Material>> roadMaterials;
};
