// Opens a sound file for playing away from the GUI thread and within a time limit: the file
// is read, checked and prepared (a MIDI song parsed and its level measured) on a thread of
// its own, and the window waits for none of it. A file that does not open in time (a drive
// that stops answering, a pipe nobody writes to) is refused; its thread, which cannot be
// stopped inside a read, is left to finish unheard.
#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "platform/multimedia/sound_stream.h"

class QTimer;

namespace tresko {

struct OpenedSound {
    std::unique_ptr<SoundStream> stream;  // null when the file could not be opened
    QString error;                        // why not
};

// Opens a wave or MIDI file, told apart by its content; runs on any thread. A MIDI song's
// level is measured for no longer than until `deadline`.
OpenedSound openSoundFile(const QString& path, const QDeadlineTimer& deadline);

class SoundOpening : public QObject {
    Q_OBJECT

public:
    // Starts opening; `finished` comes once, on this object's thread, with the sound or the
    // reason it could not be opened, at the latest after `timeLimit` milliseconds.
    SoundOpening(const QString& path, int timeLimit, std::function<void(OpenedSound)> finished, QObject* parent = nullptr);
    // An opening still at work is abandoned: `finished` does not come.
    ~SoundOpening() override;

private:
    struct Shared;
    void finish(OpenedSound sound);
    void abandon();

    std::shared_ptr<Shared> shared_;
    std::function<void(OpenedSound)> finished_;
    QTimer* timeLimit_;
};

}  // namespace tresko
