// Laying the whole song out on the road before the first frame: one road object per event of the
// laid-out track, chips collected (inactive) in their own list.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/Chip.h"
#include "game/level/DesignerList.h"
#include "game/level/EffectManager.h"
#include "game/level/KoreoManager.h"
#include "game/level/Linked.h"
#include "game/level/RoadTiming.h"
#include "game/level/UI_Manager.h"
#include "game/progress/Settings.h"
#include "music/check/ChartRules.h"

namespace {
engine::GameObject& Template(const std::vector<engine::Ref<engine::GameObject>>& storage, int payload, size_t eventIndex,
                             const std::string& trackId) {
  // The message is built only when it is needed: this runs once per event of the song.
  const auto where = [&] {
    return "event " + std::to_string(eventIndex) + " of track \"" + trackId + "\" has payload " +
           std::to_string(payload);
  };
  if (payload < 0 || static_cast<size_t>(payload) >= storage.size())
    throw std::out_of_range(where() + ", but chipsStorage holds " + std::to_string(storage.size()) +
                            " templates; the layout stops here. Fix the chart or add the template.");
  if (!storage[static_cast<size_t>(payload)])
    throw std::out_of_range(where() + ", and chipsStorage[" + std::to_string(payload) +
                            "] has no template; the layout stops here. Fix the chart or add the template.");
  return *storage[static_cast<size_t>(payload)];
}
}  // namespace

void KoreoManager::KoreoStart() {
  if (!koreo) throw std::logic_error("KoreoManager.KoreoStart: no song is set; Presets must run first");
  engine::World& world = GetWorld();
  engine::Transform& road = Linked(chipsParent, "KoreoManager", "chipsParent");
  EffectManager& effects = Linked(_effectManager, "KoreoManager", "_effectManager");

  rhythmTrack = &koreo->Track(eventID);
  rawEvents = rhythmTrack->Events();
  const RoadTiming timing = RoadTiming::Of(*koreo, speed, startMusicDelay, overDistance);
  // Road objects are static trigger volumes indexed under the road parent; placing them by hand
  // moves them within it, so the physics is told to index them where they end up.
  auto* physics = world.FindService<engine::Physics>();
  const StyleSettings* style = nullptr;  // looked up at the first chip

  // A practice section is laid out as a song of its own that begins at its start.
  const int base = practiceFrom_;
  const music::Event* lastLaid = nullptr;
  for (size_t i = 0; i < rawEvents.size(); ++i) {
    const music::Event& event = rawEvents[i];
    if (Practicing() && !InPracticeSection(event)) continue;
    lastLaid = &event;
    const int p = event.payload;
    engine::GameObject& original = Template(chipsStorage, p, i, eventID);
    engine::GameObject& copy = world.Instantiate(original, &road);
    if (chartcheck::IsSpinZone(p)) {  // the stretched objects: their body spans the event
      const engine::Vec3 rootPosition{0, 0.05f, timing.Z(event.startSample - base)};
      const engine::Vec3 middlePosition{0, 0.05f, timing.Z(RoadTiming::Middle(event.startSample - base, event.endSample - base))};
      const engine::Vec3 endPosition{0, 0.01f, timing.Z(event.endSample - base)};
      const float span = timing.SpanSeconds(event.startSample, event.endSample);
      const float bodyLength = timing.BodyLength(span);

      engine::Transform& root = copy.transform();
      root.SetPosition(rootPosition);
      root.GetChild(2).SetPosition(endPosition);
      root.GetChild(3).SetPosition(endPosition);
      engine::Transform& body = root.GetChild(1);
      body.SetParent(nullptr, true);
      body.SetPosition(middlePosition);
      body.SetRotation(engine::Quat::Euler(90, 0, 0));
      body.SetLocalScale({2.9f, bodyLength, 1});
      body.SetParent(&root, true);  // comes back as the root's last child
    } else {
      copy.transform().SetPosition({0, 0, timing.Z(event.startSample - base)});
      engine::Transform& root = copy.transform();
      if (root.ChildCount() > 0) {
        engine::GameObject& first = root.GetChild(0).Object();
        if (const Chip* chip = first.GetComponent<Chip>()) {
          chips.emplace_back(first);
          first.SetActive(false);
          if (!style)
            style = &DesignerAt(effects.styles, Orvane::Velmora::Settings::GetTargetBallID(), "EffectManager.styles");
          first.transform().GetChild(0).Object().RequireComponent<engine::SpriteRenderer>().color =
              chip->color == PartColor::red ? style->cageFirstColor : style->cageSecondColor;
        }
      }
    }
    if (physics) physics->Reindex(copy);
    allObjectsOnRoad.emplace_back(copy);
  }

  if (allObjectsOnRoad.empty() && Practicing())
    throw std::runtime_error("the practice section of song \"" + koreo->Title() +
                             "\" holds no chip, spin zone or road line; pick another start or loop end");
  if (allObjectsOnRoad.empty())
    throw std::runtime_error("track \"" + eventID + "\" of song \"" + koreo->Title() +
                             "\" has no events; the level needs at least one road object. Fix the chart.");
  const engine::Vec3 first = allObjectsOnRoad.front()->transform().Position();
  UpdateEQ(first, first);
  UI_Manager& ui = Linked(_uiManager, "KoreoManager", "_uiManager");
  // Progress runs to the end of the last object: a closing spin zone is played to its end before
  // the result screen.
  const music::Event& last = *lastLaid;
  const float lastEnd = last.IsSpan() ? timing.Z(last.endSample - base) : allObjectsOnRoad.back()->transform().Position().z;
  ui.startZ = road.Position().z - lastEnd;
  ui.finishVec = road;
  CheckChips();
  allObj = static_cast<int>(allObjectsOnRoad.size());
  figures.timing.Reserve(chips.size());  // the catches are timed without allocating in play
}
