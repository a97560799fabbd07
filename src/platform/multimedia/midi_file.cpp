/*
 * Parses a Standard MIDI file into a MidiSong. parseMidi() checks the header and walks the chunks,
 * handing each MTrk body to a TrackReader, which collects channel messages and tempo changes
 * stamped with absolute ticks and checks every read against the track's size. The messages and
 * tempo changes of all tracks are then merged by stable sorts. Ticks become microseconds either at
 * a fixed SMPTE rate or through the tempo map, which is walked once, forward, in tick order.
 */
#include "platform/multimedia/midi_file.h"

#include <QtEndian>

#include <algorithm>

namespace tresko {

namespace {

constexpr qint64 kDefaultTempo = 500000;  // microseconds a quarter note: 120 beats a minute

// A tempo meta event: from this tick on, each quarter note lasts this many microseconds.
struct TempoChange {
    qint64 tick;
    qint64 microsecondsPerQuarter;
};

// A channel message with its absolute tick in its track, kept until the tick can be turned into
// time.
struct TimedMessage {
    qint64 tick;
    MidiMessage message;
};

// Reads one track's bytes; false, with what is wrong, when anything lies outside them.
class TrackReader {
public:
    TrackReader(const char* data, qint64 size) : data_(data), size_(size) {}

    // Ticks add up from each delta, so the tick is absolute within the track; running holds the
    // last channel status for messages that leave theirs out.
    bool read(std::vector<TimedMessage>& messages, std::vector<TempoChange>& tempos, qint64& endTick, QString& wrong) {
        qint64 tick = 0;
        quint8 running = 0;
        while (at_ < size_) {
            qint64 delta = 0;
            if (!number(delta)) return fault(wrong, QStringLiteral("a time in a track runs past its end"));
            tick += delta;
            quint8 status = byte();
            // A data byte where a status should be reuses the running status, and the byte is
            // stepped back over so it is read as the first data byte.
            if (status < 0x80) {
                if (!running) return fault(wrong, QStringLiteral("a track has a message without a status"));
                status = running;
                --at_;
            } else if (status < 0xF0) {
                running = status;
            }
            if (status == 0xFF) {
                const quint8 type = byte();
                qint64 length = 0;
                // byte() moves past the end even when it has nothing to read, so at_ > size_ shows
                // a type byte missing at the end of the track.
                if (at_ > size_ || !number(length) || length > size_ - at_)
                    return fault(wrong, QStringLiteral("a meta event runs past the end of its track"));
                // Tempo is a 3-byte big-endian count of microseconds per quarter note: 07 A1 20
                // gives 500000. A zero tempo is ignored.
                if (type == 0x51 && length == 3) {
                    const auto* p = reinterpret_cast<const uchar*>(data_ + at_);
                    const qint64 tempo = (p[0] << 16) | (p[1] << 8) | p[2];
                    if (tempo > 0) tempos.push_back({tick, tempo});
                }
                at_ += length;
                // Reading stops at End of Track, even if bytes remain in the chunk.
                if (type == 0x2F) break;  // the end of the track
            } else if (status == 0xF0 || status == 0xF7) {
                qint64 length = 0;
                if (!number(length) || length > size_ - at_)
                    return fault(wrong, QStringLiteral("a system exclusive message runs past the end of its track"));
                at_ += length;
            } else if (status >= 0xF0) {
                // This leaves 0xF1 to 0xFE, which are not kept in files.
                return fault(wrong, QStringLiteral("a track holds the message %1, which files do not hold").arg(status, 2, 16, QLatin1Char('0')));
            } else {
                const int kind = status & 0xF0;
                // Program change and channel pressure carry one data byte, and every other channel
                // message carries two.
                const int count = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
                if (count > size_ - at_) return fault(wrong, QStringLiteral("a message runs past the end of its track"));
                // Data bytes are cut to 7 bits; the time is filled in later from the tick.
                MidiMessage message{0, status, quint8(byte() & 0x7F), 0};
                if (count == 2) message.data2 = byte() & 0x7F;
                messages.push_back({tick, message});
            }
        }
        // endTick keeps the latest tick reached by any track.
        endTick = std::max(endTick, tick);
        return true;
    }

private:
    // Past the end it returns 0 but still advances at_, which lets the caller see the overrun.
    quint8 byte() { return at_ < size_ ? quint8(data_[at_++]) : (++at_, 0); }
    // A variable-length number: at most four bytes of seven bits.
    bool number(qint64& value) {
        value = 0;
        // For example, 81 00 gives 128. A number that is cut off, or runs longer than four bytes,
        // fails.
        for (int i = 0; i < 4; ++i) {
            if (at_ >= size_) return false;
            const quint8 b = quint8(data_[at_++]);
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    static bool fault(QString& wrong, const QString& what) {
        wrong = what;
        return false;
    }

    const char* data_;
    qint64 size_;
    qint64 at_ = 0;
};

}  // namespace

std::optional<MidiSong> parseMidi(const QByteArray& bytes, const QString& name, QString* error) {
    auto damaged = [&](const QString& what) {
        if (error) *error = QStringLiteral("%1 is not a usable MIDI file: %2.").arg(name, what);
        return std::nullopt;
    };
    const char* data = bytes.constData();
    const qint64 size = bytes.size();
    // 14 bytes are needed: the 8-byte chunk head and the 6 bytes of header data.
    if (size < 14 || !bytes.startsWith("MThd")) return damaged(QStringLiteral("it has no MIDI header"));
    const quint32 headerSize = qFromBigEndian<quint32>(data + 4);
    // A header longer than 6 bytes is accepted, and the loop below skips its extra bytes.
    if (headerSize < 6 || headerSize > size - 8) return damaged(QStringLiteral("its header is damaged"));
    const quint16 format = qFromBigEndian<quint16>(data + 8);
    const quint16 division = qFromBigEndian<quint16>(data + 12);
    if (format > 2) return damaged(QStringLiteral("it is of format %1, not 0, 1 or 2").arg(format));
    // Ticks count parts of a quarter note, or with a negative frame rate parts of a second.
    const bool smpte = division & 0x8000;
    // With SMPTE, the high byte is minus the frames per second and the low byte is ticks per
    // frame: 0xE7 (−25) with 40 gives 1000 ticks a second.
    const qint64 ticksPerSecond = smpte ? qint64(-qint8(division >> 8)) * (division & 0xFF) : 0;
    // A division of zero is refused here, since the conversion below divides by it.
    if ((smpte && ticksPerSecond <= 0) || (!smpte && division == 0))
        return damaged(QStringLiteral("its time division is %1").arg(division));

    std::vector<TimedMessage> timed;
    std::vector<TempoChange> tempos;
    qint64 endTick = 0;
    int tracks = 0;
    // The loop goes on while a whole chunk head fits; fewer than 8 trailing bytes are ignored.
    for (qint64 at = 8 + qint64(headerSize); at + 8 <= size;) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 length = qFromBigEndian<quint32>(data + at + 4);
        const qint64 body = at + 8;
        // Chunks other than MTrk are skipped, but only after their length has been checked.
        if (length > size - body)
            return damaged(QStringLiteral("its %1 chunk runs past the end of the file").arg(QString::fromLatin1(id)));
        if (id == "MTrk") {
            QString wrong;
            if (!TrackReader(data + body, length).read(timed, tempos, endTick, wrong)) return damaged(wrong);
            ++tracks;
        }
        at = body + length;
    }
    if (tracks == 0) return damaged(QStringLiteral("it has no track"));

    // Every track plays at once on one time line, whose tempo any track may change.
    std::stable_sort(timed.begin(), timed.end(), [](const TimedMessage& a, const TimedMessage& b) { return a.tick < b.tick; });
    std::stable_sort(tempos.begin(), tempos.end(), [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    qint64 tempoTick = 0;
    double tempoStart = 0;  // microseconds at tempoTick
    qint64 tempo = kDefaultTempo;
    // The walk through the tempo map only moves forward, so ticks must come in non-decreasing
    // order, as they do after the sort.
    auto tempoAt = tempos.begin();
    const auto microseconds = [&](qint64 tick) -> qint64 {
        if (smpte) return tick * 1000000 / ticksPerSecond;
        // A change exactly at the tick already applies. With division 480, a tempo of 500000 that
        // changes to 250000 at tick 960 puts tick 1200 at 1000000 + 240 × 250000 / 480 = 1125000
        // µs.
        while (tempoAt != tempos.end() && tempoAt->tick <= tick) {
            tempoStart += double(tempoAt->tick - tempoTick) * tempo / division;
            tempoTick = tempoAt->tick;
            tempo = tempoAt->microsecondsPerQuarter;
            ++tempoAt;
        }
        return qint64(tempoStart + double(tick - tempoTick) * tempo / division);
    };
    MidiSong song;
    song.messages.reserve(timed.size());
    for (TimedMessage& t : timed) {
        t.message.microseconds = microseconds(t.tick);
        song.messages.push_back(t.message);
    }
    // endTick is at least every message tick, so this last call keeps the walk going forward.
    song.microseconds = microseconds(endTick);
    return song;
}

}  // namespace tresko
