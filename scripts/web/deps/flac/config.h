/* Written for the browser build, in place of the one flac's configure writes: the portable C
   paths only (wasm has no x86 intrinsics), Ogg FLAC on. */
#define FLAC__HAS_OGG 1
#define FLAC__NO_ASM 1
#define FLAC__ALIGN_MALLOC_DATA 1
#define ENABLE_64_BIT_WORDS 0
#define CPU_IS_BIG_ENDIAN 0
#define CPU_IS_LITTLE_ENDIAN 1
#define WORDS_BIGENDIAN 0
#define HAVE_STDINT_H 1
#define HAVE_INTTYPES_H 1
#define HAVE_STRING_H 1
#define HAVE_SYS_PARAM_H 1
#define HAVE_LROUND 1
#define HAVE_FSEEKO 1
#define SIZEOF_OFF_T 8
#define SIZEOF_VOIDP 4
#define PACKAGE_VERSION "1.4.2"
#define _FILE_OFFSET_BITS 64
