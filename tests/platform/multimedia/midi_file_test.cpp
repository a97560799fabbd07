/*
 * Checks parseMidi, which turns a standard MIDI file's bytes into timed channel messages and a
 * total length in microseconds, or fails with a reason. The helpers build files from scratch:
 * chunk frames a body with its id and big-endian length, and midi puts a header before the tracks.
 * The tests cover merging tracks under a tempo set in any track, time counted in frames, every
 * damage reason, and files cut short by a few bytes.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtEndian>

#include "platform/multimedia/midi_file.h"

using namespace tresko;

namespace {

// QByteArray(id) stops at the terminating zero, so id must be a four-character string; the length
// is body.size() written big-endian.
QByteArray chunk(const char* id, const QByteArray& body) {
    char length[4];
    qToBigEndian(quint32(body.size()), length);
    return QByteArray(id) + QByteArray(length, 4) + body;
}

// A header of the given format, track count and division, then the tracks.
QByteArray midi(quint16 format, quint16 division, const QList<QByteArray>& tracks) {
    // Six bytes hold the format, track count and division, each a big-endian 16-bit number. The
    // count comes from tracks.size(), so an empty list yields a header claiming no track.
    QByteArray header(6, '\0');
    qToBigEndian(format, header.data());
    qToBigEndian(quint16(tracks.size()), header.data() + 2);
    qToBigEndian(division, header.data() + 4);
    QByteArray file = chunk("MThd", header);
    for (const QByteArray& track : tracks) file += chunk("MTrk", track);
    return file;
}

// fromHex skips characters that are not hex digits, so spaces may separate the bytes of a message.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

}  // namespace

TEST(MidiFile, TracksPlayTogetherAtTheTempoAnyOfThemSets) {
    // Track 1 sets 60 beats a minute after one quarter note at the default 120; track 2's
    // notes use running status and a note on of velocity 0 as a note off.
    const QByteArray tempo = hex("00FF510307A120" "64FF51030F4240" "00FF2F00");
    const QByteArray notes = hex("00903C64" "64 3E64" "64 3C00" "64 3E00" "00FF2F00");
    // A null error pointer is passed, since this test only asks whether parsing succeeded.
    const auto song = parseMidi(midi(1, 100, {tempo, notes}), QStringLiteral("song.mid"), nullptr);
    ASSERT_TRUE(song);
    struct Expected {
        qint64 microseconds;
        quint8 status, data1, data2;
    };
    // With 100 ticks to the quarter note, each step between notes is one quarter note: 0.5 s at
    // 120 beats a minute, then 1 s each at 60, giving 0, 0.5, 1.5 and 2.5 s. Only four messages
    // are expected, so the meta events are not among them, and the velocity-0 note ons keep status
    // 0x90.
    const Expected expected[] = {{0, 0x90, 60, 100}, {500000, 0x90, 62, 100}, {1500000, 0x90, 60, 0}, {2500000, 0x90, 62, 0}};
    ASSERT_EQ(song->messages.size(), std::size(expected));
    for (size_t i = 0; i < song->messages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(song->messages[i].microseconds, expected[i].microseconds);
        EXPECT_EQ(song->messages[i].status, expected[i].status);
        EXPECT_EQ(song->messages[i].data1, expected[i].data1);
        EXPECT_EQ(song->messages[i].data2, expected[i].data2);
    }
    // Here the song's length equals the time of its last note message.
    EXPECT_EQ(song->microseconds, 2500000);
}

TEST(MidiFile, TimeInFramesOfASecondIgnoresTheTempo) {
    // 25 frames a second of 40 ticks: a tick is a millisecond.
    const QByteArray track = hex("00FF510307A120" "00C005" "8768 903C64" "00FF2F00");
    // 25 × 40 gives 1000 ticks a second. The note is expected at 1000000 µs, so its delay counts
    // as 1000 ticks whatever the tempo event before it says.
    const auto song = parseMidi(midi(0, 0xE728, {track}), QStringLiteral("film.mid"), nullptr);
    ASSERT_TRUE(song);
    ASSERT_EQ(song->messages.size(), 2u);
    EXPECT_EQ(song->messages[0].status, 0xC0);
    EXPECT_EQ(song->messages[0].data1, 5);
    EXPECT_EQ(song->messages[1].microseconds, 1000000);
    EXPECT_EQ(song->microseconds, 1000000);
}

TEST(MidiFile, DamagedFilesAreRefusedWithTheReason) {
    const QByteArray good = hex("00903C64" "8360803C40" "00FF2F00");
    QByteArray endless = midi(0, 480, {good});
    // The MTrk length sits at offset 18: 8 bytes of MThd id and length, its 6-byte body, then the
    // 4-byte MTrk id. 0xFFFFFFFF makes the track claim far more bytes than follow.
    qToBigEndian(quint32(0xFFFFFFFF), endless.data() + 18);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"text", "just words, no song at all", "it has no MIDI header"},
        {"short header", hex("4D546864000000020000") + chunk("MTrk", good), "its header is damaged"},
        {"format 3", midi(3, 480, {good}), "it is of format 3, not 0, 1 or 2"},
        {"no division", midi(0, 0, {good}), "its time division is 0"},
        {"no tracks", midi(0, 480, {}), "it has no track"},
        {"a track past the end", endless, "its MTrk chunk runs past the end of the file"},
        {"no status", midi(0, 480, {hex("003C64")}), "a track has a message without a status"},
        {"a cut message", midi(0, 480, {hex("00903C")}), "a message runs past the end of its track"},
        {"a long time", midi(0, 480, {hex("8080808000903C64")}), "a time in a track runs past its end"},
        {"a cut meta event", midi(0, 480, {hex("00FF0110414243")}), "a meta event runs past the end of its track"},
        {"a cut system message", midi(0, 480, {hex("00F0054142")}), "a system exclusive message runs past the end of its track"},
        {"a real-time message", midi(0, 480, {hex("00F8")}), "a track holds the message f8, which files do not hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(parseMidi(c.bytes, QStringLiteral("bad.mid"), &error));
        // Every reason comes wrapped in one sentence that names the file given to parseMidi, so
        // only the part after the colon differs between cases.
        EXPECT_EQ(error, QStringLiteral("bad.mid is not a usable MIDI file: %1.").arg(QLatin1String(c.reason)));
    }
}

TEST(MidiFile, AFileCutShortByAFewBytesIsRefused) {
    const QByteArray whole = midi(1, 480, {hex("00FF510307A120" "00FF2F00"), hex("00903C64" "8360803C40" "00FF2F00")});
    QString error;
    ASSERT_TRUE(parseMidi(whole, QStringLiteral("song.mid"), &error)) << error.toStdString();
    // Cut within its last track's last bytes: every length up to a chunk header's size.
    for (int cut = 1; cut <= 8; ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(parseMidi(whole.chopped(cut), QStringLiteral("song.mid"), &error));
        EXPECT_EQ(error, "song.mid is not a usable MIDI file: its MTrk chunk runs past the end of the file.");
    }
}
