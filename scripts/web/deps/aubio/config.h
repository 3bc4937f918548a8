/* Written for the browser build, in place of the one aubio's waf configure writes. The FFT is
   aubio's own (Ooura): fftw3f, which the desktop's aubio uses, is not built for the browser. */
#define HAVE_STDLIB_H 1
#define HAVE_STDIO_H 1
#define HAVE_MATH_H 1
#define HAVE_STRING_H 1
#define HAVE_ERRNO_H 1
#define HAVE_LIMITS_H 1
#define HAVE_STDARG_H 1
#define HAVE_C99_VARARGS_MACROS 1
#define HAVE_WAVREAD 1
#define HAVE_WAVWRITE 1
#define HAVE_MEMCPY_HACKS 1
#define AUBIO_PREFIX "/usr"
#define PACKAGE "aubio"
