/*
 * Turns a MidiSong into PCM, two 16-bit samples per frame, through FluidSynth loaded at run time.
 * create() checks the library, routes its log once, picks the first sound font that is installed,
 * and builds the settings and synthesizer, which the stream then owns. read() renders forward from
 * frame_, sending each message when its frame is reached. seek() resets the synthesizer and
 * replays the state-setting messages that come before the target. setLevelFromOpening() measures
 * the loudest sample in up to the first minute to set gain_; render() scales by level_, which
 * falls to hold peaks under kCeiling and recovers toward gain_.
 */
#include "platform/multimedia/midi_stream.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

#include "platform/logging.h"
#include "platform/multimedia/fluidsynth_library.h"

namespace tresko {

namespace {

// Where Debian's General MIDI sound fonts live; default-GM.sf2 is the one the system chose.
const QStringList kSoundFonts = {
    QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"),
    QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2"),
    QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"),
    QStringLiteral("/usr/share/soundfonts/default.sf2"),
};

// The loudest moment of a song plays at half of full scale, as loud as a recording; no song
// is raised more than 30 dB. Peaks above the ceiling are held down for as long as they last.
constexpr float kWantedPeak = 0.5f;
constexpr float kMostGain = 32;
constexpr float kCeiling = 0.97f;
constexpr qint64 kMeasuredSeconds = 60;
constexpr qint64 kPiece = 1024;  // frames synthesized at once

// Panic and error levels are logged as errors, and the rest as warnings.
void logFluid(int level, const char* message, void*) {
    qCWarning(logPlatform) << "FluidSynth" << (level <= FLUID_ERR ? "error:" : "warning:") << message;
}

void routeFluidLog(const FluidSynthLibrary& fluid) {
    // call_once installs the handlers a single time, however many streams are created or from
    // which threads; info and debug get no function and are not logged.
    static std::once_flag once;
    std::call_once(once, [&fluid] {
        fluid.fluid_set_log_function(FLUID_PANIC, logFluid, nullptr);
        fluid.fluid_set_log_function(FLUID_ERR, logFluid, nullptr);
        fluid.fluid_set_log_function(FLUID_WARN, logFluid, nullptr);
        fluid.fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid.fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    });
}

// Note off, note on and key pressure: seek() skips these so that no note starts or lingers from
// before the seek point.
bool changesNoteState(quint8 status) {
    const int kind = status & 0xF0;
    return kind == 0x80 || kind == 0x90 || kind == 0xA0;
}

}  // namespace

std::unique_ptr<MidiStream> MidiStream::create(MidiSong song, QString* error) {
    const FluidSynthLibrary& fluid = fluidSynthLibrary();
    // error is written without a check on this path and the failures below, so callers must pass a
    // valid pointer.
    if (!fluid.error.isEmpty()) {
        *error = QStringLiteral("MIDI sounds cannot be played: %1.").arg(fluid.error);
        return nullptr;
    }
    routeFluidLog(fluid);
    // The first path in list order that exists is used.
    const auto font = std::find_if(kSoundFonts.begin(), kSoundFonts.end(), [](const QString& path) { return QFile::exists(path); });
    if (font == kSoundFonts.end()) {
        *error = QStringLiteral("MIDI sounds need a General MIDI sound font, and none is installed (for instance the package timgm6mb-soundfont).");
        return nullptr;
    }
    fluid_settings_t* settings = fluid.new_fluid_settings();
    fluid.fluid_settings_setnum(settings, "synth.sample-rate", kRate);
    fluid_synth_t* synth = settings ? fluid.new_fluid_synth(settings) : nullptr;
    if (!synth || fluid.fluid_synth_sfload(synth, QFile::encodeName(*font).constData(), 1) == FLUID_FAILED) {
        // On failure, whatever was created is deleted, so nothing leaks.
        if (synth) fluid.delete_fluid_synth(synth);
        if (settings) fluid.delete_fluid_settings(settings);
        *error = QStringLiteral("The MIDI synthesizer could not start with the sound font %1.").arg(*font);
        return nullptr;
    }
    return std::unique_ptr<MidiStream>(new MidiStream(std::move(song), settings, synth));
}

MidiStream::MidiStream(MidiSong song, fluid_settings_t* settings, fluid_synth_t* synth)
    : song_(std::move(song)), fluid_(fluidSynthLibrary()), settings_(settings), synth_(synth) {}

MidiStream::~MidiStream() {
    // The synthesizer goes before the settings it was built from.
    fluid_.delete_fluid_synth(synth_);
    fluid_.delete_fluid_settings(settings_);
}

qint64 MidiStream::size() const {
    // Microseconds become frames and then bytes: a 3-second song is 3 × kRate frames.
    return song_.microseconds * kRate / 1000000 * format().bytesPerFrame();
}

qint64 MidiStream::frameOf(const MidiMessage& message) const {
    return message.microseconds * kRate / 1000000;
}

void MidiStream::setLevelFromOpening(const QDeadlineTimer& deadline) {
    // Measures from the start and seeks back to it afterwards, so playback begins from a fresh
    // synthesizer with level_ set to the new gain_.
    seek(0);
    const qint64 measured = std::min(size() / format().bytesPerFrame(), kMeasuredSeconds * kRate);
    float loudest = 0;
    // At the deadline, measuring stops, and the gain comes from what was heard so far.
    for (qint64 done = 0; done < measured && !deadline.hasExpired(); done += kPiece)
        loudest = std::max(loudest, render(std::min(kPiece, measured - done), nullptr));
    // A peak of 0.1 gives a gain of 5; a peak of 0.01 would give 50 and is held at 32. A silent
    // song keeps a gain of 1.
    gain_ = loudest > 0 ? std::min(kWantedPeak / loudest, kMostGain) : 1;
    seek(0);
}

void MidiStream::seek(qint64 byte) {
    // A byte offset inside a frame rounds down to the start of that frame.
    const qint64 frame = byte / format().bytesPerFrame();
    // The synthesizer starts afresh with every program and controller set before that place;
    // notes sounding across it are not taken up.
    fluid_.fluid_synth_system_reset(synth_);
    nextMessage_ = 0;
    // Only messages strictly before the frame are replayed; those at the frame itself are sent by
    // render().
    while (nextMessage_ < song_.messages.size() && frameOf(song_.messages[nextMessage_]) < frame) {
        if (!changesNoteState(song_.messages[nextMessage_].status)) send(song_.messages[nextMessage_]);
        ++nextMessage_;
    }
    frame_ = frame;
    // Any held-down level from before the seek is dropped.
    level_ = gain_;
}

QByteArray MidiStream::read(qint64 maxBytes) {
    const int bytesPerFrame = format().bytesPerFrame();
    // Whole frames only, at most the number that remain; at or past the end this gives an empty
    // piece.
    const qint64 frames = std::clamp(size() / bytesPerFrame - frame_, qint64(0), maxBytes / bytesPerFrame);
    QByteArray piece(frames * bytesPerFrame, Qt::Uninitialized);
    render(frames, reinterpret_cast<qint16*>(piece.data()));
    return piece;
}

void MidiStream::send(const MidiMessage& m) {
    const int channel = m.status & 0x0F;
    switch (m.status & 0xF0) {
    case 0x80: fluid_.fluid_synth_noteoff(synth_, channel, m.data1); break;
    case 0x90:
        if (m.data2 == 0) fluid_.fluid_synth_noteoff(synth_, channel, m.data1);
        else fluid_.fluid_synth_noteon(synth_, channel, m.data1, m.data2);
        break;
    case 0xA0: fluid_.fluid_synth_key_pressure(synth_, channel, m.data1, m.data2); break;
    case 0xB0: fluid_.fluid_synth_cc(synth_, channel, m.data1, m.data2); break;
    case 0xC0: fluid_.fluid_synth_program_change(synth_, channel, m.data1); break;
    case 0xD0: fluid_.fluid_synth_channel_pressure(synth_, channel, m.data1); break;
    // Pitch bend is 14 bits: data1 is the low seven and data2 the high seven, so 0x00, 0x40 gives
    // 8192, the center.
    case 0xE0: fluid_.fluid_synth_pitch_bend(synth_, channel, m.data1 | (m.data2 << 7)); break;
    default: break;
    }
}

float MidiStream::render(qint64 frames, qint16* out) {
    std::array<float, kPiece> left;
    std::array<float, kPiece> right;
    // The level comes back up from a held-down peak over about half a second.
    const float recovery = std::pow(2.0f, 1.0f / (kRate / 2));
    float loudest = 0;
    const qint64 end = frame_ + frames;
    while (frame_ < end) {
        // Every message due at or before the current frame goes to the synthesizer before any
        // sound is made.
        while (nextMessage_ < song_.messages.size() && frameOf(song_.messages[nextMessage_]) <= frame_)
            send(song_.messages[nextMessage_++]);
        qint64 until = end;
        // Synthesis stops at the next message's frame, and after at most kPiece frames, so each
        // message takes effect on its exact frame.
        if (nextMessage_ < song_.messages.size()) until = std::min(until, frameOf(song_.messages[nextMessage_]));
        const int count = int(std::min(until - frame_, kPiece));
        fluid_.fluid_synth_write_float(synth_, count, left.data(), 0, 1, right.data(), 0, 1);
        for (int i = 0; i < count; ++i) {
            const float peak = std::max(std::abs(left[i]), std::abs(right[i]));
            loudest = std::max(loudest, peak);
            // Without an output buffer, the pass only measures the loudest sample.
            if (!out) continue;
            // A scaled peak over the ceiling lowers the level at once, so that peak lands exactly
            // at kCeiling.
            if (peak * level_ > kCeiling) level_ = kCeiling / peak;
            *out++ = qint16(std::lround(left[i] * level_ * 32767));
            *out++ = qint16(std::lround(right[i] * level_ * 32767));
            // The level climbs back by the recovery factor but never above gain_.
            level_ = std::min(gain_, level_ * recovery);
        }
        frame_ += count;
    }
    // The peak is unscaled, which is what setLevelFromOpening() needs to compute the gain.
    return loudest;
}

}  // namespace tresko
