// The one place that compiles the stb_vorbis decoder; every other file includes it header-only.
// The header sits on a system include path, so its own warnings stay out of our strict build.
// Decoding a song takes seconds without optimisation, so the decoder is optimised in every build.
#if !defined(__clang__)
#pragma GCC optimize("O2")
#endif
#include <stb_vorbis.h>
