// A setting the frame thread writes and the audio thread reads while it renders (volume, pitch,
// loop). It reads and assigns like the plain value it holds, so `source.pitch = 0.5f` and
// `source.pitch + x` work as before, without a data race between the two threads.
#pragma once

#include <atomic>

namespace engine {

template <typename T>
class AudioParam {
 public:
  AudioParam(T value = T{}) : value_(value) {}  // NOLINT: reads like the value it holds
  AudioParam(const AudioParam& other) : value_(other.Get()) {}
  AudioParam& operator=(const AudioParam& other) {
    Set(other.Get());
    return *this;
  }
  AudioParam& operator=(T value) {
    Set(value);
    return *this;
  }
  operator T() const { return Get(); }  // NOLINT: reads like the value it holds

  T Get() const { return value_.load(std::memory_order_relaxed); }
  void Set(T value) { value_.store(value, std::memory_order_relaxed); }

 private:
  std::atomic<T> value_;
};

}  // namespace engine
