// An audio CD opened for reading, in a drive or as a BIN/CUE image: its audio tracks and
// their sound, read through cdio-paranoia so that a worn disc still reads cleanly.
#pragma once

#include <QString>

#include <memory>
#include <vector>

typedef struct _CdIo CdIo_t;
typedef struct cdrom_drive_s cdrom_drive_t;
typedef struct cdrom_paranoia_s cdrom_paranoia_t;

namespace tresko {

// Audio CD sound: 44,100 Hz, 16-bit, stereo, 75 sectors a second.
constexpr int kCdSectorBytes = 2352;
constexpr int kCdSectorsPerSecond = 75;

// One audio track: the disc address of its first sector and its length, in sectors.
struct CdTrack {
    int firstSector = 0;
    int sectors = 0;
};

class CdDisc {
public:
    // Opens the disc in `drive`, a device path or a CD image (.cue); an empty `drive` means
    // the first CD drive of the machine. Null, with a reason worded for the user in *error,
    // when the CD libraries cannot be loaded, there is no such drive, no audio CD in it, or the
    // disc cannot be read.
    static std::unique_ptr<CdDisc> open(const QString& drive, QString* error = nullptr);
    ~CdDisc();
    CdDisc(const CdDisc&) = delete;
    CdDisc& operator=(const CdDisc&) = delete;

    // The disc's audio tracks in disc order; never empty.
    const std::vector<CdTrack>& tracks() const { return tracks_; }

    // Reads `count` sectors from the disc address `sector` on into `out` (kCdSectorBytes
    // each, 16-bit samples in the machine's byte order). Reading on from where the last
    // read ended is the fast path. Not thread-safe: one thread reads at a time.
    bool read(int sector, int count, char* out, QString* error = nullptr);

private:
    CdDisc() = default;

    CdIo_t* cdio_ = nullptr;
    cdrom_drive_t* drive_ = nullptr;
    cdrom_paranoia_t* paranoia_ = nullptr;
    std::vector<CdTrack> tracks_;
    int next_ = -1;  // where paranoia reads next, -1 when it must seek first
};

}  // namespace tresko
