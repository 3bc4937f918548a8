/*
 * Builds the background template, sky and road materials of each look once, then makes one
 * settings entry per stage that points at those shared parts. The stage list is the designed
 * stages followed by stages generated by rule for the higher song IDs. Each entry may also get a
 * loaded song: the played one with audio, other catalogue songs without it, and the player's other
 * songs not at all. Song IDs double as positions in the settings' track list, so the catalogue
 * must be filled before a build starts.
 */
#include "game/scenes/level/StageBuilder.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/Resources.h"
#include "game/level/IndependentEQ.h"
#include "game/progress/Settings.h"
#include "game/scenes/level/SceneParts.h"
#include "music/SongLoader.h"

namespace level_scene {

namespace {

// Divides component by component, so no component of the divisor may be zero; for bars this means
// a non-zero size on every axis.
engine::Vec3 Divide(engine::Vec3 a, engine::Vec3 b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }

// One set of bars. The set's own scale is the bars' rest size, so each bar rests at scale 1 as the
// equalizer expects (it keeps every bar between 1 and eqMax).
void MakeBarSet(engine::World& world, engine::Transform& holder, const char* name, const BarsData& bars, float mirrorX,
                const std::vector<engine::MaterialPtr>& materials) {
  engine::GameObject& set = MakeChild(world, holder, name);
  set.transform().SetLocalScale(bars.size);
  for (int i = 0; i < bars.count; ++i) {
    // The data gives bar places in the holder's units. With first.x 2, step.x 0.5 and i = 3, x is
    // 3.5, and a mirrorX of -1 turns it into -3.5 for the opposite wall.
    engine::Vec3 at = bars.first + bars.step * static_cast<float>(i);
    at.x *= mirrorX;
    engine::GameObject& bar = MakeChild(world, set.transform(), std::string(name) + " " + std::to_string(i));
    // The set's scale multiplies its children's positions, so the place is divided by that scale
    // first. An x of -3.5 with a size.x of 0.5 is stored as -7 and ends up at -3.5 again.
    bar.transform().SetLocalPosition(Divide(at, bars.size));
    auto& renderer = bar.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(engine::MeshShape::Primitive(bars.kind));
    renderer.SetSharedMaterials(materials);
  }
}

std::vector<engine::MaterialPtr> MakeMaterials(const std::vector<MaterialData>& list) {
  std::vector<engine::MaterialPtr> out;
  for (const MaterialData& m : list) out.push_back(MakeMaterial(m));
  return out;
}

// Finds the song through the catalogue by its ID and loads it from one of two places: a chart file
// on disk for a player's song, or the asset folders for the rest. Each failure detected here
// throws with the song named, and the caller decides whether that ends the build.
music::SongHandle LoadStageSong(const engine::Resources& resources, const StageData& stage, bool withAudio) {
  const auto& tracks = Orvane::Velmora::Settings::Tracks();
  const std::string where = std::string("assets/") + kStagesFile + ": stages[" + std::to_string(stage.song) + "]";
  // The order matters: the range test guards the indexing, and the null test guards the read of
  // ID. The last test catches a list whose IDs have a gap or are out of order, where the position
  // would give a different song.
  if (stage.song >= static_cast<int>(tracks.size()) || !tracks[static_cast<size_t>(stage.song)] ||
      tracks[static_cast<size_t>(stage.song)]->ID != stage.song)
    throw std::runtime_error(where + ": the song catalogue (assets/Tracks) has no song with ID " +
                             std::to_string(stage.song) + " at that position; song IDs run 0, 1, 2, ... without gaps");
  const auto& track = *tracks[static_cast<size_t>(stage.song)];
  music::SongLoadOptions options;
  options.decodeAudio = withAudio;
  options.streamAudio = true;
  if (!track.ChartFile.empty()) {
    // A song from the player's song folders: its chart is a file on disk.
    options.audioFolder = track.SongFolder;
    music::SongLoadResult loaded = music::LoadSong(track.ChartFile, options);
    if (!loaded) throw std::runtime_error("song " + std::to_string(stage.song) + " \"" + track.Title + "\" failed to load: " + loaded.error);
    return loaded.song;
  }
  // The catalogue names the song's audio; the chart sits in the same folder.
  const std::string folder = std::filesystem::path(track.AudioClip).parent_path().generic_string();
  const std::string chart = folder + "/" + music::kChartFileName;
  const auto file = resources.Find(chart);
  if (!file)
    throw std::runtime_error(where + ": song \"" + track.Title + "\" has no chart " + chart +
                             " in the asset folders (its AudioClip is \"" + track.AudioClip +
                             "\"); build the demo songs (target velmora_songs) or fix the catalogue entry");
  // The loader gets the folder that holds the chart here, while the branch for player songs hands
  // it the chart file itself and names the audio folder in the options.
  music::SongLoadResult loaded = music::LoadSong(file->parent_path(), options);
  if (!loaded) throw std::runtime_error(where + ": song \"" + track.Title + "\" failed to load: " + loaded.error);
  return loaded.song;
}

}  // namespace

StageData StageForPlayerSong(const StagesData& data, int song) {
  // Looks take turns by song ID, so a song keeps its look as long as it keeps its ID; the
  // spaceship comes with a look that has it on a designed stage.
  StageData stage;
  stage.song = song;
  // With 3 looks, song 7 takes looks[1], since 7 % 3 = 1. The list of looks must not be empty, or
  // the remainder would divide by zero. Adding or removing a look changes the divisor and so can
  // change which look a song gets.
  stage.look = data.looks[static_cast<size_t>(song) % data.looks.size()].name;
  for (const StageData& designed : data.stages)
    if (designed.look == stage.look && designed.withSpaceship) stage.withSpaceship = true;
  return stage;
}

engine::GameObject& BuildBackground(engine::World& world, const LookData& look) {
  engine::GameObject& root = world.CreateTemplate("Background " + look.name);
  // First child: the equalizer. Two-set bars are the walls the catcher recolours on coloredEQ
  // stages: group 0 on the left, group 1 on the right, the same materials on every segment.
  engine::GameObject& holder = MakeChild(world, root.transform(), "Equalizer");
  auto& eq = holder.AddComponent<IndependentEQ>();
  eq.parallelEQ = look.bars.parallel;
  eq.mainParent = holder.transform();
  eq.eqVector = look.bars.eqVector;
  eq.eqMax = look.bars.eqMax;
  eq.eqForce = look.bars.eqForce;
  eq.eqForceBreakMultiplier = look.bars.eqForceBreakMultiplier;
  const auto materials = MakeMaterials(look.bars.materials);
  if (look.bars.parallel) {
    // Both walls use the same bar data; only the sign of x differs. Left is created before Right,
    // which gives the walls their group order.
    MakeBarSet(world, holder.transform(), "Left", look.bars, 1, materials);
    MakeBarSet(world, holder.transform(), "Right", look.bars, -1, materials);
  } else {
    MakeBarSet(world, holder.transform(), "Bars", look.bars, 1, materials);
  }
  if (look.specialEffect) {
    engine::GameObject& effect = MakeChild(world, root.transform(), "SpecialEffect");
    effect.transform().SetLocalPosition(look.specialEffect->position);
    ApplyParticles(effect.AddComponent<engine::ParticleSystem>(), *look.specialEffect);
  }
  for (const ShapeData& shape : look.scenery) MakeShape(world, root.transform(), shape);
  return root;
}

std::vector<StagesSettings> BuildStages(engine::World& world, const engine::Resources& resources, const StagesData& data,
                                        int playedSong) {
  struct Made {
    engine::Ref<engine::GameObject> background;
    engine::MaterialPtr sky;
    std::vector<engine::MaterialPtr> road;
  };
  std::map<std::string, Made> looks;  // a look's template and materials serve every stage using it
  for (const LookData& look : data.looks)
    looks[look.name] = {BuildBackground(world, look), MakeMaterial(look.sky), MakeMaterials(look.road)};

  const auto& tracks = Orvane::Velmora::Settings::Tracks();
  // Counts only catalogue songs: null entries and songs with a chart file of their own are left
  // out, as those need no designed stage.
  const size_t songCount = static_cast<size_t>(
      std::count_if(tracks.begin(), tracks.end(), [](const auto& t) { return t && t->ChartFile.empty(); }));
  // A mismatch is only logged and the build goes on.
  if (data.stages.size() != songCount)
    engine::Log::Error(std::string("assets/") + kStagesFile + ": field 'stages' lists " +
                       std::to_string(data.stages.size()) + " stages but the catalogue has " +
                       std::to_string(songCount) + " songs; give every song ID one stage");

  std::vector<StageData> all = data.stages;
  // Starts at the first ID past the designed stages: with 5 of them and 7 tracks, it adds stages
  // for songs 5 and 6. The test for empty looks also protects the remainder taken in
  // StageForPlayerSong.
  for (size_t id = all.size(); id < tracks.size() && !data.looks.empty(); ++id) all.push_back(StageForPlayerSong(data, static_cast<int>(id)));

  std::vector<StagesSettings> stages;
  for (const StageData& stage : all) {
    // Each stage's look must name an entry of data.looks; this search and the lookup in the map
    // below both depend on it.
    const LookData& look = *std::find_if(data.looks.begin(), data.looks.end(),
                                         [&](const LookData& l) { return l.name == stage.look; });
    const Made& made = looks.at(stage.look);
    StagesSettings s;
    s.eventID = stage.eventID;
    s.specialEffectID = stage.specialEffectID;
    s.skybox = made.sky;
    s.background = made.background;
    s.coloredEQ = look.coloredEQ;
    s.withSpaceship = stage.withSpaceship;
    s.roadMaterials = made.road;
    const bool playerSong = static_cast<size_t>(stage.song) < tracks.size() && tracks[static_cast<size_t>(stage.song)] &&
                            !tracks[static_cast<size_t>(stage.song)]->ChartFile.empty();
    // Tested before playerSong, so a player's song is loaded with its audio when it is the one
    // played. The call stands outside the try block, so its exception leaves BuildStages. If no
    // stage has this ID, no song is decoded with audio.
    if (stage.song == playedSong) {
      s.koreo = LoadStageSong(resources, stage, true);
    } else if (playerSong) {
      // The song folders' scan has checked these; one level plays one song.
    } else {
      // A failure here costs only this stage its song. The entry is still added below, so the
      // stages after it keep their positions in the result.
      try {
        s.koreo = LoadStageSong(resources, stage, false);
      } catch (const std::exception& e) {
        engine::Log::Error(e.what());
      }
    }
    stages.push_back(std::move(s));
  }
  return stages;
}

}  // namespace level_scene
