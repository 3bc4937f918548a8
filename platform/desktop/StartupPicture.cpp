/*
 * Loads the startup picture from its JSON file. ReadStartupPicture finds and parses the file, then
 * ReadColor and ReadLine take out the fields. A JsonError thrown on the way ends as an empty
 * result with its message in `error`, so the caller gets a whole picture or none.
 */
#include "platform/desktop/StartupPicture.h"

#include <filesystem>

#include "engine/storage/JsonFields.h"
#include "engine/storage/Resources.h"

namespace desktop {

namespace {

constexpr std::string_view kStartupAsset = "menu/startup.json";

engine::Color ReadColor(const engine::JsonFields& f, std::string_view field) {
  // The indexing below relies on getting four numbers.
  const std::vector<float> c = f.Floats(field, 4);
  return {c[0], c[1], c[2], c[3]};
}

StartupLine ReadLine(const engine::JsonFields& f) {
  // Lists the fields read below; a new one has to be added in both places.
  f.AllowOnly({"text", "color", "height", "centre", "bold"});
  StartupLine line;
  line.text = f.String("text");
  line.color = ReadColor(f, "color");
  line.height = f.Float("height");
  line.centre = f.Float("centre");
  // The one field of a line that is read with a fallback.
  line.bold = f.Bool("bold", false);
  return line;
}

}  // namespace

std::optional<StartupPicture> ReadStartupPicture(const std::vector<std::string>& assetRoots, std::string* error) {
  const engine::Resources resources({assetRoots.begin(), assetRoots.end()});
  const std::optional<engine::Asset> asset = resources.Load(kStartupAsset);
  if (!asset) {
    // `error` may be null; the reason is then dropped.
    if (error) *error = std::string(kStartupAsset) + " is in none of the asset folders";
    return std::nullopt;
  }
  try {
    const nlohmann::json document = engine::ParseJson(asset->text, asset->file.string());
    const engine::JsonFields file(document, asset->file.string());
    file.AllowOnly({"background", "backdrop", "title", "tagline"});
    StartupPicture picture;
    picture.background = ReadColor(file, "background");
    picture.backdrop = file.String("backdrop", "");
    picture.title = ReadLine(file.Object("title"));
    picture.tagline = ReadLine(file.Object("tagline"));
    return picture;
  } catch (const engine::JsonError& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace desktop
