/*
 * Samples the queue depth at block requests from 0.5 to 2.5 s after the first, then settles once.
 * The first request past the window triggers Settle, which leaves the Measuring state, so later
 * requests return at once. Callers pass times in rising order.
 */
#include "platform/desktop/DeviceLatencyEstimate.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace desktop {

namespace {
// Works on a copy because nth_element reorders. An even count yields the upper middle value;
// `values` must not be empty.
double Median(std::vector<double> values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}
}  // namespace

DeviceLatencyEstimate::DeviceLatencyEstimate(int rate, int blockFrames)
    : rate_(rate), block_(blockFrames), latency_(blockFrames) {
  // The window's requests are kept without allocating on the device's thread.
  queued_.reserve(static_cast<size_t>(kWindowEnd * rate / std::max(blockFrames / 4, 1)) + 16);
  // Equal room lets one capacity check in Request cover both vectors.
  at_.reserve(queued_.capacity());
}

void DeviceLatencyEstimate::Request(double seconds, int64_t handedBefore) {
  if (state_ != State::Measuring) return;
  if (!started_) {
    started_ = true;
    first_ = seconds;
  }
  const double since = seconds - first_;
  if (since < kWindowStart) return;
  if (since > kWindowEnd) {
    Settle();
    return;
  }
  if (queued_.size() == queued_.capacity()) return;
  // At 48000 Hz, 49024 frames handed over after 1 s leave 1024 queued.
  queued_.push_back(static_cast<double>(handedBefore) - since * rate_);
  at_.push_back(since);
}

void DeviceLatencyEstimate::Settle() {
  state_ = State::Assumed;
  if (queued_.size() < 8) return;
  // The queue's drift over the window is the device's rate against the nominal one.
  const size_t half = queued_.size() / 2;
  const std::vector<double> early(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(half));
  const std::vector<double> late(queued_.begin() + static_cast<std::ptrdiff_t>(half), queued_.end());
  const double span = (at_[half + late.size() / 2] - at_[early.size() / 2]) * rate_;
  rateError_ = span > 0 ? (Median(late) - Median(early)) / span : 0;
  const double measured = Median(queued_);
  // An implausible result keeps the one-block latency, while rateError_ stays readable.
  if (std::fabs(rateError_) > kMaxRateError || measured < 0 || measured > kMaxLatency * rate_) return;
  latency_ = measured;
  state_ = State::Measured;
}

}  // namespace desktop
