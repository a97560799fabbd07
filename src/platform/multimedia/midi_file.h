// Standard MIDI files, read and checked by our own parser before anything plays them: every
// chunk, length and message must lie inside the file, so a damaged file is refused with the
// reason at once instead of being handed to a synthesizer that could loop on it.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace tresko {

// A channel message (note, controller, program, pressure, pitch bend) and when it sounds.
struct MidiMessage {
    qint64 microseconds = 0;
    quint8 status = 0;
    quint8 data1 = 0;
    quint8 data2 = 0;
};

struct MidiSong {
    std::vector<MidiMessage> messages;  // every track's, in the order they sound
    qint64 microseconds = 0;            // to the end of the longest track
};

// The largest MIDI file read: far above any song, and small enough to read at once.
inline constexpr qint64 kLargestMidiBytes = 4 * 1024 * 1024;

// The song in the bytes of a MIDI file (named `name` in messages); nothing, with the reason
// in *error, when they are no usable MIDI file.
std::optional<MidiSong> parseMidi(const QByteArray& bytes, const QString& name, QString* error);

}  // namespace tresko
