// A MIDI song as PCM samples, synthesized by FluidSynth with the system's General MIDI
// sound font a piece at a time as it plays, at a level set from the song itself so that it
// sounds as loud as a recorded sound.
#pragma once

#include <QDeadlineTimer>
#include <QString>

#include <memory>

#include "platform/multimedia/midi_file.h"
#include "platform/multimedia/sound_stream.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace tresko {

struct FluidSynthLibrary;

class MidiStream : public SoundStream {
public:
    // Nothing, with the reason, when FluidSynth cannot be loaded, no sound font is installed or
    // the sound font cannot be loaded.
    static std::unique_ptr<MidiStream> create(MidiSong song, QString* error);
    ~MidiStream() override;

    // Sets the level from the loudest moment of the song's opening minute, synthesizing no
    // longer than until `deadline`; the song is then back at its start.
    void setLevelFromOpening(const QDeadlineTimer& deadline);

    WaveFormat format() const override { return {2, kRate, 16}; }
    qint64 size() const override;
    void seek(qint64 byte) override;
    QByteArray read(qint64 maxBytes) override;

private:
    static constexpr int kRate = 44100;

    MidiStream(MidiSong song, fluid_settings_t* settings, fluid_synth_t* synth);
    qint64 frameOf(const MidiMessage& message) const;
    void send(const MidiMessage& message);
    // Synthesizes the next frames into `out` (two 16-bit channels), or only for their
    // loudest sample when `out` is null; returns that loudest sample, before the level.
    float render(qint64 frames, qint16* out);

    MidiSong song_;
    const FluidSynthLibrary& fluid_;
    fluid_settings_t* settings_;
    fluid_synth_t* synth_;
    size_t nextMessage_ = 0;
    qint64 frame_ = 0;
    float gain_ = 1;   // the level the song plays at
    float level_ = 1;  // the level now: lower for a moment where the song would clip
};

}  // namespace tresko
