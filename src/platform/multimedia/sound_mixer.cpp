#include "platform/multimedia/sound_mixer.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include "platform/shutdown_signals.h"

namespace tresko {

bool startSoundMixer(MixerControls controls) {
    const QString mixer = QStandardPaths::findExecutable(QStringLiteral("pavucontrol"));
    if (mixer.isEmpty()) return false;
    // The volume control's first tab holds the playing streams, its second the recording ones.
    const QString tab = controls == MixerControls::Playback ? QStringLiteral("--tab=1") : QStringLiteral("--tab=2");
    QProcess start;
    start.setProgram(mixer);
    start.setArguments({tab});
    releaseShutdownSignals(start);
    return start.startDetached();
}

}  // namespace tresko
