// Readers of other games' chart formats. Each takes the file's text (bytes for MIDI) and its name
// for messages, and gives an ImportedChart or one line naming what is wrong.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "music/import/ImportedChart.h"

namespace music::import {

// osu! beatmap (.osu): uninherited timing points are the tempo (inherited ones only change slider
// speed), circles and the ends of sliders and holds become chips, spinners spin zones.
ReadResult ReadOsu(std::string_view text, const std::string& name);
// StepMania (.sm, .ssc): OFFSET, BPMS and STOPS place the notes; the chart nearest `difficulty`
// among the dance charts is taken.
ReadResult ReadStepMania(std::string_view text, const std::string& name, Difficulty difficulty);
// Guitar-game .chart: Resolution and SyncTrack place the notes of one difficulty's guitar part.
ReadResult ReadGuitarChart(std::string_view text, const std::string& name, Difficulty difficulty);
// Standard MIDI file (.mid): the tempo map and the notes of one track, by name (empty: the first
// track with notes).
ReadResult ReadMidi(std::span<const uint8_t> bytes, const std::string& name, const std::string& trackName);

}  // namespace music::import
