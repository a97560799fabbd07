/*
 * Registers on the shared context an opener that builds the audio dialog for a tag and caption
 * callback and runs it modally.
 */
#include "media/add_audio_openers.h"

#include "media/add_audio.h"
#include "shell/app_context.h"

namespace tresko {

void wireAddAudio(AppContext& context) {
    context.openers.addAudio = [&context](const QString& tag, QWidget* parent, const std::function<void(bool)>& setCaption) {
        AddAudio dialog(context, tag, setCaption, parent);
        dialog.exec();
    };
}

}  // namespace tresko
