#include "tools/songgen/SongPlan.h"

namespace songgen {

namespace {

using K = SectionKind;

std::vector<SongPlan> MakePlans() {
  std::vector<SongPlan> plans;

  SongPlan firstLight;  // bright pop in C major, the gentle first song
  firstLight.name = "first-light";
  firstLight.title = "First Light";
  firstLight.bpm = 112;
  firstLight.seed = 0x1F1A;
  firstLight.tonic = 60;
  firstLight.progression = {0, 4, 5, 3};  // I V vi IV
  firstLight.form = {{K::Intro, 4}, {K::Verse, 8}, {K::Chorus, 8}, {K::Breakdown, 4},
                     {K::Verse, 8}, {K::Chorus, 8}, {K::Outro, 4}};
  firstLight.drums = DrumStyle::Pop;
  firstLight.bass = BassStyle::Syncopated;
  firstLight.lead = Tone::Square;
  firstLight.pad = Tone::Saw;
  firstLight.verseDensity = 0.35;
  firstLight.chorusDensity = 0.6;
  plans.push_back(firstLight);

  SongPlan nightDrive;  // synthwave in A minor: pulsing eighth-note bass, gated snare, arpeggios
  nightDrive.name = "night-drive";
  nightDrive.title = "Night Drive";
  nightDrive.bpm = 96;
  nightDrive.seed = 0xD21E;
  nightDrive.tonic = 57;
  nightDrive.minor = true;
  nightDrive.progression = {0, 5, 2, 6};  // i VI III VII
  nightDrive.form = {{K::Intro, 4}, {K::Verse, 8}, {K::Chorus, 8}, {K::Breakdown, 4},
                     {K::Chorus, 8}, {K::Outro, 4}};
  nightDrive.drums = DrumStyle::Synthwave;
  nightDrive.bass = BassStyle::Pulse;
  nightDrive.lead = Tone::Saw;
  nightDrive.pad = Tone::Saw;
  nightDrive.verseDensity = 0.4;
  nightDrive.chorusDensity = 0.65;
  nightDrive.arpInChorus = true;
  plans.push_back(nightDrive);

  SongPlan neonTide;  // house in F minor: four on the floor, offbeat bass and hats
  neonTide.name = "neon-tide";
  neonTide.title = "Neon Tide";
  neonTide.bpm = 126;
  neonTide.seed = 0x7E0F;
  neonTide.tonic = 53;
  neonTide.minor = true;
  neonTide.progression = {0, 5, 3, 4};  // i VI iv v
  neonTide.form = {{K::Intro, 8}, {K::Verse, 8}, {K::Chorus, 8}, {K::Breakdown, 8},
                   {K::Chorus, 8}, {K::Outro, 8}};
  neonTide.drums = DrumStyle::House;
  neonTide.bass = BassStyle::Offbeat;
  neonTide.lead = Tone::Saw;
  neonTide.pad = Tone::Square;
  neonTide.verseDensity = 0.3;
  neonTide.chorusDensity = 0.55;
  neonTide.arpInChorus = true;
  neonTide.swing = 0.08f;
  plans.push_back(neonTide);

  SongPlan slowBloom;  // slow ambient piece in D major: soft pads, long bass, a triangle lead
  slowBloom.name = "slow-bloom";
  slowBloom.title = "Slow Bloom";
  slowBloom.bpm = 62;
  slowBloom.seed = 0x5B10;
  slowBloom.tonic = 62;
  slowBloom.progression = {0, 5, 3, 4};  // I vi IV V
  slowBloom.form = {{K::Intro, 2}, {K::Verse, 4}, {K::Chorus, 4}, {K::Breakdown, 2},
                    {K::Verse, 4}, {K::Chorus, 4}, {K::Outro, 2}};
  slowBloom.drums = DrumStyle::Ambient;
  slowBloom.bass = BassStyle::Drone;
  slowBloom.lead = Tone::Triangle;
  slowBloom.pad = Tone::Triangle;
  slowBloom.verseDensity = 0.55;
  slowBloom.chorusDensity = 0.8;
  slowBloom.swing = 0.12f;
  plans.push_back(slowBloom);

  SongPlan stormRun;  // fast breakbeat in E minor, the hardest song
  stormRun.name = "storm-run";
  stormRun.title = "Storm Run";
  stormRun.bpm = 178;
  stormRun.seed = 0x5704;
  stormRun.tonic = 52;
  stormRun.minor = true;
  stormRun.progression = {0, 5, 2, 6};  // i VI III VII
  stormRun.form = {{K::Intro, 8}, {K::Verse, 16}, {K::Chorus, 16}, {K::Breakdown, 8},
                   {K::Chorus, 16}, {K::Outro, 4}};
  stormRun.drums = DrumStyle::Breakbeat;
  stormRun.bass = BassStyle::Sub;
  stormRun.lead = Tone::Saw;
  stormRun.pad = Tone::Square;
  stormRun.verseDensity = 0.15;
  stormRun.chorusDensity = 0.35;
  plans.push_back(stormRun);

  return plans;
}

}  // namespace

std::vector<SongPlan> DemoSongs() { return MakePlans(); }

std::optional<SongPlan> FindPlan(const std::string& name) {
  for (auto& p : MakePlans())
    if (p.name == name) return p;
  return std::nullopt;
}

}  // namespace songgen
