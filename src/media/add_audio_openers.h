// The way into the audio dialog: the data editor's Add Audio and the sub-album editor's
// background-audio button.
#pragma once

namespace tresko {

struct AppContext;

// Offers the audio dialog to the windows that attach sounds.
void wireAddAudio(AppContext& context);

}  // namespace tresko
