/*
 * Generates the notes of a whole song from a plan. Compose lays out the sections, draws one motif
 * for verses and one for choruses, then adds drums, bass, chords and melody section by section,
 * all appending to score.notes, which is sorted by beat at the end. One random generator is shared
 * throughout, so adding, removing or reordering a draw changes everything drawn after it.
 * Positions and lengths are in beats, with four beats to the bar.
 */
#include "tools/songgen/Composer.h"

#include <algorithm>
#include <cmath>

#include "tools/songgen/Random.h"

namespace songgen {
namespace {

constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

// A pitch given as a step on the scale (may be negative or beyond 7), relative to the tonic.
int ScaleNote(const SongPlan& plan, int step) {
  const int* scale = plan.minor ? kMinor : kMajor;
  // floor, not integer division, so steps below the tonic land in the octave beneath: step -1
  // gives octave -1 and degree 6, one semitone under the tonic in major. Plain division would give
  // degree -1 and read outside the table.
  const int octave = static_cast<int>(std::floor(step / 7.0));
  const int degree = step - octave * 7;
  return plan.tonic + 12 * octave + scale[degree];
}

// One note of a motif: where it starts on the grid, how long it lasts, and which step above the
// chord's root it sits on, so the motif follows the chords when it repeats.
struct MotifNote {
  // Counted from the motif's start, not the bar's, so it runs on through the second bar.
  int slot;
  int slots;
  int stepAboveRoot;
  float velocity;
};

// Draws the onsets first, then walks a melody line over them. A higher density fills more slots,
// most of all those between beats.
std::vector<MotifNote> MakeMotif(const SongPlan& plan, Random& rng, double density, int bars) {
  const int slotsPerBar = plan.gridPerBeat * 4;
  const int total = slotsPerBar * bars;
  std::vector<int> onsets;
  for (int s = 0; s < total; ++s) {
    const bool onBeat = s % plan.gridPerBeat == 0;
    const bool downbeat = s % slotsPerBar == 0;
    // At density 0.5 a downbeat has a chance of 0.95, another beat 0.65 and a slot in between 0.3.
    const double chance = downbeat ? 0.95 : onBeat ? 0.45 + density * 0.4 : density * 0.6;
    // The last beat of a motif breathes, so phrases are heard as phrases.
    if (s >= total - plan.gridPerBeat) continue;
    if (rng.Chance(chance)) onsets.push_back(s);
  }
  // A motif always opens on its first slot. This also ensures at least one note, however low the
  // density.
  if (onsets.empty() || onsets.front() != 0) onsets.insert(onsets.begin(), 0);
  std::vector<MotifNote> motif;
  int step = rng.Range(0, 2) * 2;  // start on a chord tone: root, third or fifth
  for (size_t i = 0; i < onsets.size(); ++i) {
    const int next = i + 1 < onsets.size() ? onsets[i + 1] : total;
    // A note lasts until the next onset but at most two beats. With 4 slots per beat, onsets at 0
    // and 12 give a note of 8 slots and a rest of 4.
    const int length = std::max(1, std::min(next - onsets[i], plan.gridPerBeat * 2));
    const bool strong = onsets[i] % plan.gridPerBeat == 0;
    if (i > 0) {
      step += rng.Range(-2, 2);
      // Even steps are chord tones, as chords are stacked in thirds. The test is against 0 because
      // -1 % 2 is -1 in C++, so a comparison with 1 would miss negative odd steps.
      if (strong && step % 2 != 0) step += rng.Chance(0.5) ? 1 : -1;  // strong beats land on chord tones
      step = std::clamp(step, -2, 7);
    }
    motif.push_back({onsets[i], length, step, strong ? 0.9f : 0.7f});
  }
  return motif;
}

// Intro, breakdown and outro have fixed patterns that ignore most of the drum style; verse and
// chorus take theirs from plan.drums. Inside the first switch, continue moves on to the next bar,
// so those sections never reach the second one.
void AddDrums(const SongPlan& plan, Score& score, const Section& section, Random& rng) {
  const double start = score.StartBeat(section);
  const bool full = section.kind == SectionKind::Verse || section.kind == SectionKind::Chorus;
  const bool chorus = section.kind == SectionKind::Chorus;
  // Drum hits carry pitch 0 and a fixed length of a quarter beat.
  auto hit = [&](double beat, Instrument i, float v) { score.notes.push_back({beat, 0.25, 0, v, i}); };
  // A crash marks the start of each chorus, and more softly of each verse, except a verse that
  // opens the song.
  if (chorus || (section.kind == SectionKind::Verse && section.startBar > 0)) hit(start, Instrument::Crash, chorus ? 0.8f : 0.5f);

  for (int bar = 0; bar < section.bars; ++bar) {
    const double b = start + bar * 4.0;
    const bool lastBar = bar == section.bars - 1;
    // Sixteenths within the bar: 4 is the second beat, 8 the third and 12 the fourth.
    auto at = [&](int sixteenth) { return b + sixteenth * 0.25; };
    switch (section.kind) {
      case SectionKind::Intro:
        // Hats alone at first, the kick joins for the second half.
        for (int s = 0; s < 16; s += 2) hit(at(s), Instrument::Hat, s % 4 == 0 ? 0.5f : 0.3f);
        if (bar >= section.bars / 2 && plan.drums != DrumStyle::Ambient) hit(at(0), Instrument::Kick, 0.7f);
        // House fills in the other three beats, giving four kicks a bar together with the one
        // above.
        if (bar >= section.bars / 2 && plan.drums == DrumStyle::House)
          for (int s = 4; s < 16; s += 4) hit(at(s), Instrument::Kick, 0.65f);
        continue;
      case SectionKind::Breakdown:
        // A snare roll over the last half bar, rising from 0.25 through 0.41 and 0.57 to 0.73.
        if (bar == section.bars - 1)
          for (int s = 8; s < 16; s += 2) hit(at(s), Instrument::Snare, 0.25f + 0.08f * (s - 8));
        continue;
      case SectionKind::Outro:
        // The last bar stays free of drums. Over a four-bar outro the kick fades through 0.6, 0.5
        // and 0.4 before that.
        if (bar < section.bars - 1) {
          hit(at(0), Instrument::Kick, 0.6f - 0.1f * bar);
          for (int s = 0; s < 16; s += 4) hit(at(s + 2), Instrument::Hat, 0.25f);
        }
        continue;
      default:
        break;
    }
    if (!full) continue;
    switch (plan.drums) {
      case DrumStyle::Pop:
        hit(at(0), Instrument::Kick, 0.95f);
        hit(at(8), Instrument::Kick, 0.85f);
        // A draw for each bar, so the number of bars and the drum style shift the random values
        // the melody gets later.
        if (rng.Chance(0.5)) hit(at(10), Instrument::Kick, 0.6f);
        hit(at(4), Instrument::Snare, 0.8f);
        hit(at(12), Instrument::Snare, 0.85f);
        for (int s = 0; s < 16; s += 2) hit(at(s), Instrument::Hat, s % 4 == 0 ? 0.45f : 0.3f);
        if (lastBar) hit(at(14), Instrument::OpenHat, 0.4f);
        break;
      case DrumStyle::Synthwave:
        hit(at(0), Instrument::Kick, 0.95f);
        hit(at(8), Instrument::Kick, 0.9f);
        hit(at(4), Instrument::Snare, 0.9f);
        hit(at(12), Instrument::Snare, 0.9f);
        for (int s = 0; s < 16; ++s) hit(at(s), Instrument::Hat, s % 4 == 2 ? 0.35f : 0.15f);
        // Three snare hits at 0.4, 0.5 and 0.6 on the final sixteenths lead into the next section.
        if (lastBar) for (int s = 13; s < 16; ++s) hit(at(s), Instrument::Snare, 0.4f + 0.1f * (s - 13));
        break;
      case DrumStyle::House:
        for (int s = 0; s < 16; s += 4) hit(at(s), Instrument::Kick, 0.95f);
        hit(at(4), Instrument::Snare, 0.7f);
        hit(at(12), Instrument::Snare, 0.75f);
        for (int s = 2; s < 16; s += 4) hit(at(s), Instrument::OpenHat, 0.3f);
        for (int s = 1; s < 16; s += 2) hit(at(s), Instrument::Hat, 0.12f);
        break;
      case DrumStyle::Ambient:
        hit(at(0), Instrument::Kick, 0.6f);
        if (chorus) hit(at(10), Instrument::Kick, 0.45f);
        hit(at(8), Instrument::Snare, 0.35f);
        for (int s = 2; s < 16; s += 4) hit(at(s), Instrument::Hat, 0.18f);
        break;
      case DrumStyle::Breakbeat:
        hit(at(0), Instrument::Kick, 1.0f);
        hit(at(10), Instrument::Kick, 0.85f);
        hit(at(4), Instrument::Snare, 0.9f);
        hit(at(12), Instrument::Snare, 0.9f);
        if (rng.Chance(0.5)) hit(at(7), Instrument::Snare, 0.25f);
        hit(at(15), Instrument::Snare, 0.2f);
        for (int s = 0; s < 16; s += 2) hit(at(s), Instrument::Hat, s % 4 == 2 ? 0.35f : 0.22f);
        break;
    }
  }
}

// The bass stays out of intros shorter than four bars and joins longer ones at the halfway bar.
void AddBass(const SongPlan& plan, Score& score, const Section& section) {
  if (section.kind == SectionKind::Intro && section.bars < 4) return;
  const double start = score.StartBeat(section);
  for (int bar = 0; bar < section.bars; ++bar) {
    if (section.kind == SectionKind::Intro && bar < section.bars / 2) continue;
    // The bar is counted from the song's start, so the progression runs on across section borders:
    // bar 1 of a section starting at bar 6 uses entry 3. The progression must hold at least four
    // entries.
    const int chord = plan.progression[static_cast<size_t>((section.startBar + bar) % 4)];
    // The chord is a scale step, while the 24 and the later 12 and 7 are semitones: two octaves
    // down, then an octave and a fifth up.
    const int root = ScaleNote(plan, chord) - 24;
    const double b = start + bar * 4.0;
    auto note = [&](double at, double len, int midi, float v) { score.notes.push_back({b + at, len, midi, v, Instrument::Bass}); };
    if (section.kind == SectionKind::Breakdown || section.kind == SectionKind::Outro || section.kind == SectionKind::Intro) {
      note(0, 3.8, root, 0.6f);
      continue;
    }
    switch (plan.bass) {
      case BassStyle::Syncopated:
        note(0, 1.4, root, 0.9f);
        note(1.5, 0.5, root, 0.7f);
        note(2, 1, root + 12, 0.75f);
        note(3, 0.9, root + 7, 0.7f);
        break;
      case BassStyle::Pulse:
        for (int e = 0; e < 8; ++e) note(e * 0.5, 0.4, e == 7 ? root + 12 : root, e % 2 == 0 ? 0.85f : 0.65f);
        break;
      case BassStyle::Offbeat:
        // Notes fall half a beat after each beat, between the kicks of a four-to-the-floor
        // pattern.
        for (int q = 0; q < 4; ++q) note(q + 0.5, 0.4, q == 3 ? root + 12 : root, 0.85f);
        break;
      case BassStyle::Drone:
        note(0, 3.9, root, 0.7f);
        break;
      case BassStyle::Sub:
        note(0, 1.9, root, 0.9f);
        note(2.5, 1.4, root + (bar % 2 ? 7 : 0), 0.8f);
        break;
    }
  }
}

void AddChords(const SongPlan& plan, Score& score, const Section& section) {
  const double start = score.StartBeat(section);
  const float level = section.kind == SectionKind::Chorus ? 0.8f : section.kind == SectionKind::Verse ? 0.6f : 0.7f;
  for (int bar = 0; bar < section.bars; ++bar) {
    const int chord = plan.progression[static_cast<size_t>((section.startBar + bar) % 4)];
    for (int tone = 0; tone < (plan.drums == DrumStyle::Ambient ? 4 : 3); ++tone) {
      // Every second scale step stacks thirds: chord 0 in major gives 0, 4 and 7 semitones. The
      // ambient style's fourth tone adds the seventh.
      int midi = ScaleNote(plan, chord + tone * 2);
      while (midi < 52) midi += 12;  // voice every chord around middle C
      while (midi > 71) midi -= 12;
      score.notes.push_back({start + bar * 4.0, 4.0, midi, level, Instrument::Pad});
    }
    if (plan.arpInChorus && section.kind == SectionKind::Chorus) {
      for (int s = 0; s < 16; ++s) {
        // Each beat runs root, third, fifth, third; the line below lifts the second and fourth
        // beats by another octave.
        const int tone = (s % 4 == 3) ? 1 : (s % 4);
        const int midi = ScaleNote(plan, chord + tone * 2) + 12 + ((s / 4) % 2 ? 12 : 0);
        score.notes.push_back({start + bar * 4.0 + s * 0.25, 0.2, midi, 0.6f, Instrument::Arp});
      }
    }
  }
  if (section.kind == SectionKind::Breakdown) {
    // A noise swell across the last bars leads back into the music.
    const double riseBars = std::min(section.bars, 4);
    score.notes.push_back({score.EndBeat(section) - riseBars * 4.0, riseBars * 4.0, 0, 0.5f, Instrument::Riser});
  }
}

void AddMelody(const SongPlan& plan, Score& score, const Section& section, const std::vector<MotifNote>& motif, int motifBars,
               Random& rng) {
  const double step = 1.0 / plan.gridPerBeat;
  const double start = score.StartBeat(section);
  // Counted in scale steps, not octaves or semitones, as is base below, where 14 steps are two
  // octaves and 7 are one.
  const int octaveLift = section.kind == SectionKind::Chorus ? 2 : 0;  // the chorus sings a third higher
  const int base = plan.tonic < 60 ? 14 : 7;  // keep the lead above the chords
  // Repeats the motif until the section is full. Every second repeat is an answer with a changed
  // ending.
  for (int rep = 0; rep * motifBars < section.bars; ++rep) {
    const bool answer = rep % 2 == 1;
    for (size_t n = 0; n < motif.size(); ++n) {
      const MotifNote& m = motif[n];
      const int barInSection = rep * motifBars + m.slot / (plan.gridPerBeat * 4);
      // Cuts the last repeat short when the section's length is no multiple of the motif's. Slots
      // rise through the motif, so the remaining notes would be too late as well.
      if (barInSection >= section.bars) break;
      // The chord is looked up for each note's own bar, so a two-bar motif changes harmony halfway
      // through.
      const int chord = plan.progression[static_cast<size_t>((section.startBar + barInSection) % 4)];
      int stepAbove = m.stepAboveRoot;
      // The answer phrase varies its ending so repeats do not sound copied.
      if (answer && n + 2 >= motif.size()) stepAbove += (rng.Chance(0.5) ? 2 : -2);
      const int midi = ScaleNote(plan, chord + stepAbove + base + octaveLift);
      double beat = start + rep * motifBars * 4.0 + m.slot * step;
      // Swing delays every second slot by a share of its length: 0.5 with 4 slots per beat adds an
      // eighth of a beat.
      if (m.slot % 2 == 1) beat += plan.swing * step;
      // Sounding for nine tenths of the written length leaves a small gap between repeated notes.
      score.notes.push_back({beat, m.slots * step * 0.9, midi, m.velocity, Instrument::Lead});
    }
  }
}

}  // namespace

Score Compose(const SongPlan& plan) {
  Score score;
  score.bpm = plan.bpm;
  Random rng(plan.seed);
  int bar = 0;
  // Sections are laid end to end, each starting at the bar where the one before stopped.
  for (auto& [kind, bars] : plan.form) {
    score.sections.push_back({kind, bar, bars});
    bar += bars;
  }
  score.totalBars = bar;

  const int motifBars = 2;
  // Both motifs are drawn before any section is filled, so changes to the drum patterns cannot
  // alter them, and all verses share one tune, as do all choruses.
  const std::vector<MotifNote> verseMotif = MakeMotif(plan, rng, plan.verseDensity, motifBars);
  const std::vector<MotifNote> chorusMotif = MakeMotif(plan, rng, plan.chorusDensity, motifBars);
  for (const Section& section : score.sections) {
    AddDrums(plan, score, section, rng);
    AddBass(plan, score, section);
    AddChords(plan, score, section);
    if (section.kind == SectionKind::Verse) AddMelody(plan, score, section, verseMotif, motifBars, rng);
    if (section.kind == SectionKind::Chorus) AddMelody(plan, score, section, chorusMotif, motifBars, rng);
  }
  // A final chord rings out after the last bar.
  const int tonicChord = plan.progression[0];
  for (int tone = 0; tone < 3; ++tone) {
    int midi = ScaleNote(plan, tonicChord + tone * 2);
    while (midi < 52) midi += 12;
    score.notes.push_back({score.TotalBeats(), 4.0, midi, 0.6f, Instrument::Pad});
  }
  // Parts were added section by section, so the notes are out of time order until here. The stable
  // sort leaves notes on the same beat in the order they were added.
  std::stable_sort(score.notes.begin(), score.notes.end(), [](const Note& a, const Note& b) { return a.beat < b.beat; });
  return score;
}

}  // namespace songgen
