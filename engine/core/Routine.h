// Waiting routines as C++20 coroutines:
//   engine::Routine Request() { co_await engine::WaitSeconds{5}; ... }
// A routine waits a frame or some seconds of scaled game time; the world resumes it once per frame
// after the frame's Update hooks. It ends with the component that started it.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

struct WaitSeconds {
  double seconds;
};
struct WaitFrame {};

class Routine {
 public:
  struct promise_type {
    double wakeTime = 0;      // scaled game time at which to resume
    bool waitFrame = false;   // resume at the next frame regardless of time
    bool wantsTime = false;   // set on WaitSeconds, converted to wakeTime by the scheduler
    double waitSeconds = 0;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(WaitSeconds w) {
      wantsTime = true;
      waitSeconds = w.seconds;
      return {};
    }
    std::suspend_always await_transform(WaitFrame) {
      waitFrame = true;
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  Handle Raw() const { return handle_; }

 private:
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace engine
