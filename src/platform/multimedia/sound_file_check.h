// Whether a file is whole as the wave or MIDI file its name says it is, told from its
// headers alone: a sound is checked before it is read, which for a large one takes long.
#pragma once

#include <QString>

namespace tresko {

// What is wrong with the file as a sound, in the user's words and beginning with its name;
// empty when its headers are those of a whole wave (".wav") or MIDI (".mid") file. A wave
// needs a format of one to eight channels at a sample rate above 0 and a data chunk within
// the file; a MIDI file, a header chunk and a first track within the file.
QString soundFileFault(const QString& path);

}  // namespace tresko
