#include "platform/desktop/DesktopOptions.h"

#include <charconv>

namespace desktop {

namespace {
template <class T>
bool ReadNumber(const std::vector<std::string>& args, size_t& i, T& out, T min, std::string* error) {
  const std::string& flag = args[i];
  if (i + 1 >= args.size()) {
    if (error) *error = flag + " needs a value (see --help)";
    return false;
  }
  const std::string& text = args[++i];
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min) {
    if (error) *error = flag + " expects a number of at least " + std::to_string(min) + ", not '" + text + "'";
    return false;
  }
  out = value;
  return true;
}
}  // namespace

bool ParseDesktopArgument(const std::vector<std::string>& args, size_t& i, DesktopOptions& o, std::string* error) {
  const std::string& a = args[i];
  // Flags with a number.
  if (a == "--width") ReadNumber(args, i, o.width, 64, error);
  else if (a == "--height") ReadNumber(args, i, o.height, 64, error);
  else if (a == "--max-fps") ReadNumber(args, i, o.maxFps, 0.0, error);
  else if (a == "--msaa") ReadNumber(args, i, o.msaaSamples, 0, error);
  else if (a == "--frames") ReadNumber(args, i, o.maxFrames, 1L, error);
  else if (a == "--screenshot-frame") ReadNumber(args, i, o.screenshotFrame, 1, error);
  // Switches.
  else if (a == "--fullscreen") o.fullscreen = true;
  else if (a == "--hidden") o.hidden = true;
  else if (a == "--no-vsync") o.vsync = false;
  else if (a == "--gles") o.preferEs = true;
  else if (a == "--stats") o.showStats = true;
  else if (a == "--no-audio") o.audioEnabled = false;
  else if (a == "--audio-follow-frames") {
    o.audio.followFrameTime = true;
    o.audio.deviceThread = false;  // the main thread renders each frame's share into a queue
  }
  // Flags with a path.
  else if (a == "--screenshot" || a == "--font") {
    if (i + 1 >= args.size() || args[i + 1].empty()) {
      if (error) *error = a + " needs a file path (see --help)";
    } else {
      (a == "--screenshot" ? o.screenshotPath : o.fontPath) = args[++i];
    }
  } else {
    return false;
  }
  return true;
}

const char* DesktopUsage() {
  return "  --width N, --height N   window size (default 540 x 960)\n"
         "  --fullscreen            fill the screen\n"
         "  --hidden                no visible window (with --screenshot or --frames)\n"
         "  --no-vsync              do not ask for vsync (frames are still paced)\n"
         "  --max-fps N             frame pacing target (default 60; 0 = unpaced)\n"
         "  --msaa N                multisampling samples (default 4; 0 = off)\n"
         "  --gles                  ask for OpenGL ES 3.0 before desktop GL 3.3\n"
         "  --frames N              quit after N frames\n"
         "  --screenshot PATH       write frame --screenshot-frame (default 1) as PNG, then quit\n"
         "  --screenshot-frame N    which frame --screenshot captures\n"
         "  --stats                 show frame times (F3 toggles)\n"
         "  --font PATH             TrueType font for texts (default DejaVu Sans)\n"
         "  --no-audio              no audio device (the mix still advances with time)\n"
         "  --audio-follow-frames   render exactly each frame's time of sound (for SDL's disk driver)\n";
}

}  // namespace desktop
