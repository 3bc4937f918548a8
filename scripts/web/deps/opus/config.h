/* Written for the browser build, in place of the one opus's configure writes; the choices are
   those Debian's configure makes on amd64 (floating point, custom modes, C99 variable arrays). */
#define OPUS_BUILD 1
#define CUSTOM_MODES 1
#define VAR_ARRAYS 1
#define HAVE_LRINT 1
#define HAVE_LRINTF 1
#define HAVE_DLFCN_H 1
#define HAVE_INTTYPES_H 1
#define HAVE_STDINT_H 1
#define HAVE_STDLIB_H 1
#define HAVE_STRING_H 1
#define HAVE_UNISTD_H 1
#define PACKAGE_VERSION "1.3.1"
