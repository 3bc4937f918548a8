// What a chart was made from (an imported chart or the audio it was charted from), as the chart's
// "source" records it: a chart whose source still has this size and modification time need not be
// made again. A chart the player wrote has none.
#pragma once

#include <string>

namespace music {

struct ChartSource {
  std::string file;  // relative to the chart's folder
  long long size = -1;
  long long mtime = 0;  // seconds since the epoch
  std::string how;      // "import", "autochart easy", ...
  bool Known() const { return size >= 0; }
};

}  // namespace music
