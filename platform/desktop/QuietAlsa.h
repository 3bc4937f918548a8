// ALSA's library prints its complaints (no card, no config for a PCM) straight to the terminal
// when SDL tries it on a machine without a sound card. This sends them to the log's information
// channel instead; the output says in one line what it opened or why nothing was.
#pragma once

namespace desktop {

void QuietAlsa();

}  // namespace desktop
