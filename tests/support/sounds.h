// Sound files drawn by the tests: a tone as WAV, one note as MIDI.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <cmath>
#include <cstdint>

namespace tresko::test {

// A 16-bit mono tone of the given length.
inline bool writeWav(const QString& path, int milliseconds, int frequency = 440, int rate = 22050) {
    const int samples = rate * milliseconds / 1000;
    QByteArray data;
    auto put32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); data.append(b, 4); };
    auto put16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); data.append(b, 2); };
    data.append("RIFF");
    put32(36 + samples * 2);
    data.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    data.append("data");
    put32(samples * 2);
    for (int i = 0; i < samples; ++i)
        put16(static_cast<quint16>(static_cast<qint16>(12000 * std::sin(2 * M_PI * frequency * i / rate))));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A format-0 MIDI file playing one note for about half a second.
inline bool writeMidi(const QString& path) {
    QByteArray events = QByteArray::fromHex("00903C64"     // note on, middle C
                                            "8360803C40"   // after 480 ticks, note off
                                            "00FF2F00");   // end of track
    QByteArray data = QByteArray::fromHex("4D546864000000060000000101E0");  // MThd, format 0, 1 track, 480 ticks
    data.append("MTrk");
    char length[4];
    qToBigEndian(static_cast<quint32>(events.size()), length);
    data.append(length, 4);
    data.append(events);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

}  // namespace tresko::test
