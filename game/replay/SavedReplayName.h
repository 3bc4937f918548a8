// Where "Save replay" puts a run: <data folder>/Replays/saved/<title> <date> <time>.replay.json. The
// title is the song's, made safe for every file system: letters and digits of ASCII, spaces,
// '-' and '_' are kept, anything else (path separators, dots, quotes, control and non-ASCII
// characters) becomes '_', runs of those become one, and the name is cut to 60 characters.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

std::string SafeFileTitle(const std::string& title);
// `when` in local time, as "2027-01-04 23-41-07" (no ':', which some file systems refuse).
std::filesystem::path SavedReplayFile(const std::filesystem::path& dataFolder, const std::string& title, std::time_t when);
