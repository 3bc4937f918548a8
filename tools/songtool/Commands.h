// The subcommands of songtool, one file each. Each Add* registers its subcommand on the app; the
// chosen one either sets `run` to its action (returning the exit status) or, for decode, runs as
// the command line is read and stores its exit code (0 done, 1 the input is bad, 2 the command
// line is wrong).
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <map>
#include <string>

#include "music/check/ChartRules.h"
#include "music/import/Importer.h"

namespace songtool {

using Action = std::function<int()>;

// decode IN OUT.wav: what the game plays from IN, as 16-bit PCM.
void AddDecodeCommand(CLI::App& app, int& exitCode);
// check SONG...: the chart checker (also installed as chartcheck).
void AddCheckCommand(CLI::App& app, Action& run);
// The check command's options on an app of its own (chartcheck).
void AddCheckOptions(CLI::App& command, Action& run);
// import FILE --out DIR: a chart from another game's format.
void AddImportCommand(CLI::App& app, Action& run);
// chart AUDIO --out DIR: a chart made by beat tracking.
void AddChartCommand(CLI::App& app, Action& run);

// The level's tuning.json: the installed one beside the program (../share/velmora/assets), else the
// source tree's.
std::string DefaultTuningFile();
// The road's rules with the level's own figures (chipsOnScreen from assets/level/tuning.json), as
// the game applies them to a player's song.
chartcheck::RoadRules LevelRules();
// Prints what import or chart made (or why not) and checks it; the exit status.
int ReportMadeChart(const music::import::ImportResult& result, const char* verb);

// Shows the progress of copying a song's audio on stderr: redrawn in place on a terminal, else a
// line at each quarter of a large file (a log of a short copy gets nothing).
std::function<void(unsigned long long done, unsigned long long total)> CopyProgress(const char* verb);

// "easy", "normal", "hard" for --difficulty.
const std::map<std::string, music::import::Difficulty>& DifficultyNames();

}  // namespace songtool
