// The GL driver (Mesa, loaded with dlopen and closed at exit) keeps allocations that the leak
// checker can no longer attribute to a module, so they cannot be suppressed by name. Leak checking
// is off for this program only; every other test program keeps it, and the address and
// undefined-behaviour checks stay on here too.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
