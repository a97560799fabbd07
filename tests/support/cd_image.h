// An audio CD image drawn by the tests: a BIN/CUE pair whose tracks are steady tones.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <cmath>
#include <vector>

namespace tresko::test {

struct CdImageTrack {
    int frequency;  // Hz
    int seconds;
};

// Two tracks of two seconds, the second a tone well above the first.
inline const std::vector<CdImageTrack> kTwoTones = {{440, 2}, {1320, 2}};

// Writes x.bin and x.cue into `folder` and returns the .cue's path, or "" when a file could
// not be written. The .bin holds CD audio as CDRWIN writes it: 44,100 Hz, 16-bit stereo,
// little-endian, each track a whole number of seconds so that tracks start on a sector.
// libcdio looks for the sound beside the .cue under the .cue's own name, whatever its
// FILE line says, so the two keep one name.
inline QString writeCdImage(const QString& folder, const std::vector<CdImageTrack>& tracks = kTwoTones) {
    constexpr int rate = 44100;
    QByteArray sound;
    QByteArray cue = "FILE \"x.bin\" BINARY\n";
    int seconds = 0;
    for (size_t t = 0; t < tracks.size(); ++t) {
        cue += QStringLiteral("  TRACK %1 AUDIO\n    INDEX 01 %2:%3:00\n")
                   .arg(t + 1, 2, 10, QLatin1Char('0'))
                   .arg(seconds / 60, 2, 10, QLatin1Char('0'))
                   .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                   .toLatin1();
        seconds += tracks[t].seconds;
        for (int i = 0; i < rate * tracks[t].seconds; ++i) {
            char frame[4];
            const auto sample = static_cast<qint16>(12000 * std::sin(2 * M_PI * tracks[t].frequency * i / rate));
            qToLittleEndian(sample, frame);
            qToLittleEndian(sample, frame + 2);
            sound.append(frame, 4);
        }
    }
    const QDir dir(folder);
    QFile bin(dir.filePath(QStringLiteral("x.bin")));
    QFile sheet(dir.filePath(QStringLiteral("x.cue")));
    const bool written = bin.open(QIODevice::WriteOnly) && bin.write(sound) == sound.size() &&
                         sheet.open(QIODevice::WriteOnly) && sheet.write(cue) == cue.size();
    return written ? sheet.fileName() : QString();
}

}  // namespace tresko::test
