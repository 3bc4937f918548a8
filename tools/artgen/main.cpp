// artgen: draws the game's artwork at build time, so no picture is committed or borrowed.
// For every song and ball style of the catalogues under --assets it draws the picture its
// "Preview" names, plus the menu's icons and backdrops, into --out. The same input draws the
// same bytes, and every name gets its own picture.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/cli/CommandLine.h"
#include "tools/artgen/Art.h"

namespace fs = std::filesystem;

namespace {

const char* kDescription = R"(Draws the artwork of every song (assets/Tracks/*.json) and ball style (assets/Balls/*.json) at the
path its "Preview" field names, and the menu's icons (Icons/) and backdrops (Backgrounds/), as PNG
files under --out.)";

bool Write(const artgen::Canvas& canvas, const fs::path& file) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  std::string error;
  if (!canvas.WritePng(file.string(), error)) {
    std::fprintf(stderr, "artgen: %s\n", error.c_str());
    return false;
  }
  return true;
}

// A catalogue's picture path must stay inside the output folder.
bool SafeRelative(const std::string& path) {
  const fs::path p(path);
  if (path.empty() || p.is_absolute()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return p.extension() == ".png";
}

// Draws one picture per catalogue entry; `draw` gets the entry's seed and its place in the folder.
template <class Draw>
bool DrawCatalogue(const fs::path& folder, const fs::path& out, int& count, Draw draw) {
  if (!fs::is_directory(folder)) {
    std::fprintf(stderr, "artgen: no catalogue folder %s\n", folder.c_str());
    return false;
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (!json.is_object() || !json.contains("Preview") || !json["Preview"].is_string()) {
      std::fprintf(stderr, "artgen: %s: no \"Preview\" path (a string) to draw\n", file.c_str());
      return false;
    }
    const std::string preview = json["Preview"].get<std::string>();
    if (!SafeRelative(preview)) {
      std::fprintf(stderr, "artgen: %s: \"Preview\" is '%s'; it must be a relative .png path without '..'\n",
                   file.c_str(), preview.c_str());
      return false;
    }
    // The picture follows the entry's file name, so editing a title does not repaint it.
    if (!Write(draw(artgen::Seed(file.stem().string()), count), out / preview)) return false;
    ++count;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string assetsArg, outArg;
  engine::cli::CommandLine cli("artgen", kDescription);
  cli.App().add_option("--assets", assetsArg, "the asset folder whose Tracks/ and Balls/ catalogues are drawn")->required();
  cli.App().add_option("--out", outArg, "the folder the pictures go into")->required();
  if (auto stop = cli.Parse(argc, argv)) return *stop;
  const fs::path assets(assetsArg), out(outArg);
  int songs = 0, balls = 0;
  if (!DrawCatalogue(assets / "Tracks", out, songs, [](uint32_t s, int i) { return artgen::SongDisc(s, artgen::SpreadHue(i, 0.0f), 512); })) return 1;
  if (!DrawCatalogue(assets / "Balls", out, balls, [](uint32_t s, int i) { return artgen::BallStyle(s, artgen::SpreadHue(i, 0.3f), 256); })) return 1;
  artgen::Canvas icon(1, 1);
  for (const char* name : {"star-on", "star-off", "heart-on", "heart-off", "play", "pause", "coin"})
    if (!artgen::Icon(name, 128, icon) || !Write(icon, out / "Icons" / (std::string(name) + ".png"))) return 1;
  if (!Write(artgen::Backdrop(artgen::Seed("menu"), 540, 960, false), out / "Backgrounds/menu.png")) return 1;
  if (!Write(artgen::Backdrop(artgen::Seed("splash"), 540, 960, true), out / "Backgrounds/splash.png")) return 1;
  std::printf("artgen: %d song discs, %d ball styles, 7 icons and 2 backdrops in %s\n", songs, balls, out.c_str());
  return 0;
}
