// Sound files drawn by the tests: a tone as WAV, notes as MIDI.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/multimedia/wave_stream.h"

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

struct MidiNote {
    int start;   // milliseconds
    int length;  // milliseconds
    int key = 60;
};

// A format-0 MIDI file of piano notes, a tick a millisecond; its track ends with the last note.
inline bool writeMidi(const QString& path, const std::vector<MidiNote>& notes = {{0, 500}}) {
    struct Event {
        int time;
        QByteArray bytes;
    };
    std::vector<Event> events;
    for (const MidiNote& n : notes) {
        events.push_back({n.start, QByteArray::fromHex("90") + char(n.key) + char(100)});
        events.push_back({n.start + n.length, QByteArray::fromHex("80") + char(n.key) + char(64)});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    QByteArray track;
    int now = 0;
    for (const Event& e : events) {
        int delta = e.time - now;
        QByteArray number(1, char(delta & 0x7F));
        while (delta >>= 7) number.prepend(char(0x80 | (delta & 0x7F)));
        track.append(number).append(e.bytes);
        now = e.time;
    }
    track.append(QByteArray::fromHex("00FF2F00"));  // end of track
    // MThd, format 0, 1 track, 500 ticks a quarter note at the default 120 beats a minute
    QByteArray data = QByteArray::fromHex("4D546864000000060000000101F4");
    data.append("MTrk");
    char length[4];
    qToBigEndian(static_cast<quint32>(track.size()), length);
    data.append(length, 4);
    data.append(track);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The format and samples of a wave file, read through the program's own stream.
inline std::optional<WaveSound> readWaveSound(const QString& path, QString* error = nullptr) {
    QString reason;
    const auto stream = WaveStream::open(path, &reason);
    if (error) *error = reason;
    if (!stream) return std::nullopt;
    return WaveSound{stream->format(), stream->read(stream->size())};
}

}  // namespace tresko::test
