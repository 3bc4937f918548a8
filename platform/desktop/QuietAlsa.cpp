#include "platform/desktop/QuietAlsa.h"

#ifdef VELMORA_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace desktop {

#ifdef VELMORA_HAVE_ALSA
namespace {
// Called on whichever thread SDL tried ALSA from; the log is the frame thread's, so nothing is
// printed: what failed reaches the player as the output's own line.
void Discard(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

void QuietAlsa() { snd_lib_error_set_handler(&Discard); }
#else
void QuietAlsa() {}
#endif

}  // namespace desktop
