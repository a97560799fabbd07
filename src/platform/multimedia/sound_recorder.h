// Records sound from the default input device in a given PCM format and holds it in
// memory until it is saved as a wave file or discarded.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

#include "platform/multimedia/wave_file.h"

namespace tresko {

class SoundSource;

class SoundRecorder : public QObject {
    Q_OBJECT

public:
    explicit SoundRecorder(QObject* parent = nullptr);
    ~SoundRecorder() override;

    // Discards what was held and starts recording; false, with the reason in *error,
    // when there is no input device or it cannot record in this format.
    bool start(const WaveFormat& format, QString* error = nullptr);
    // Ends the recording and keeps the sound.
    void stop();
    // Drops the sound held, ending a recording in progress.
    void clear();

    bool isRecording() const { return source_ != nullptr; }
    // Milliseconds of sound held; grows while recording.
    qint64 length() const;
    WaveSound sound() const { return {format_, samples_}; }
    bool save(const QString& path, QString* error = nullptr) const;

signals:
    // The device stopped recording by itself (the sound server went away); what was
    // recorded until then is kept.
    void failed(const QString& reason);

private:
    std::unique_ptr<SoundSource> source_;
    QByteArray samples_;
    QBuffer buffer_;
    WaveFormat format_;
};

}  // namespace tresko
