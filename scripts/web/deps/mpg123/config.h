/* Written for the browser build, in place of the one mpg123's configure writes: the generic
   floating-point decoder (no x86 assembly in wasm), float output as libsndfile asks for, gapless
   and the frame index on as in Debian's build. The native decoders
   (build-deps.sh --native) use it too, so the sizes are the compiler's own; off_t is 64-bit on both. */
#define OPT_GENERIC 1
#define REAL_IS_FLOAT 1
#define IEEE_FLOAT 1
#define GAPLESS 1
#define FRAME_INDEX 1
#define INDEX_SIZE 1000
#define ACCURATE_ROUNDING 1
#define USE_NEW_HUFFTABLE 1
#define BUILD_NO_LARGENAME 1
#define NO_ICY 1
#define NO_EQUALIZER 1
#define HAVE_STDLIB_H 1
#define HAVE_STDIO_H 1
#define HAVE_STRING_H 1
#define HAVE_STRINGS_H 1
#define HAVE_STDINT_H 1
#define HAVE_INTTYPES_H 1
#define HAVE_LIMITS_H 1
#define HAVE_LOCALE_H 1
#define HAVE_UNISTD_H 1
#define HAVE_SYS_TYPES_H 1
#define HAVE_SYS_STAT_H 1
#define HAVE_DIRENT_H 1
#define HAVE_SYS_PARAM_H 1
#define HAVE_SYS_TIME_H 1
#define HAVE_SIGNAL_H 1
#define HAVE_STRERROR 1
#define HAVE_SETLOCALE 1
#define HAVE_ATOLL 1
#define HAVE_LIBM 1
#define STDC_HEADERS 1
#define SIZEOF_INT32_T 4
#define SIZEOF_LONG __SIZEOF_LONG__
#define SIZEOF_OFF_T 8
#define SIZEOF_OFF64_T 8
#define SIZEOF_SIZE_T __SIZEOF_SIZE_T__
#define SIZEOF_SSIZE_T __SIZEOF_SIZE_T__
#define LFS_ALIAS_BITS (__SIZEOF_LONG__ * 8)
#define lfs_alias_t long
#define PACKAGE "mpg123"
#define PACKAGE_NAME "mpg123"
#define PACKAGE_VERSION "1.31.2"
#define PACKAGE_STRING "mpg123 1.31.2"
#define PACKAGE_TARNAME "mpg123"
#define PACKAGE_BUGREPORT ""
#define PACKAGE_URL ""
#define VERSION "1.31.2"
