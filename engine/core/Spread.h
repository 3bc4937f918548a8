// How a run of non-negative figures (per-frame errors, durations) spreads: their mean, their 99th
// percentile by nearest rank, and the largest. The sync report and the desktop's frame-timing line
// quote the same three, worked out the same way.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace engine {

struct Spread {
  double mean = 0, p99 = 0, max = 0;  // all 0 for no figures
};

template <class T>
Spread SpreadOf(std::vector<T> values) {
  Spread s;
  if (values.empty()) return s;
  double sum = 0;
  for (const T v : values) sum += static_cast<double>(v);
  s.mean = sum / static_cast<double>(values.size());
  s.max = static_cast<double>(*std::max_element(values.begin(), values.end()));
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(std::ceil(0.99 * static_cast<double>(values.size()))) - 1);
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  s.p99 = static_cast<double>(values[at]);
  return s;
}

}  // namespace engine
