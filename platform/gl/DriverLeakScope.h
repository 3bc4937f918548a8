// Mesa's GL driver keeps some of what it allocates while a context is made and when it first
// builds mipmaps until the process ends, and frees it from a library that is unloaded by then, so the
// leak checker of sanitizer builds reports it without a usable stack. Allocations made inside
// this scope are not reported; it wraps only calls into the window system and the GL driver, so
// our own leaks elsewhere are still found. Without a sanitizer it does nothing.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace desktop {

class DriverLeakScope {
 public:
#if defined(__SANITIZE_ADDRESS__)
  DriverLeakScope() { __lsan_disable(); }
  ~DriverLeakScope() { __lsan_enable(); }
#else
  // User-provided, so a scope variable does not count as unused.
  DriverLeakScope() {}
  ~DriverLeakScope() {}
#endif
  DriverLeakScope(const DriverLeakScope&) = delete;
  DriverLeakScope& operator=(const DriverLeakScope&) = delete;
};

}  // namespace desktop
