// Reads a disc's sound ahead of the player in a thread of its own, about a second at a
// time, so that the player takes what is ready without ever waiting for the drive.
#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/multimedia/cd_disc.h"

namespace tresko {

class CdAudioReader {
public:
    // The disc is read only by this reader's thread until the reader is destroyed.
    explicit CdAudioReader(CdDisc& disc);
    // Waits for a read in progress to end.
    ~CdAudioReader();
    CdAudioReader(const CdAudioReader&) = delete;
    CdAudioReader& operator=(const CdAudioReader&) = delete;

    // Drops what was read and reads these runs of sectors, one after the other.
    void start(std::vector<CdTrack> runs);
    // Drops what was read and reads nothing more.
    void halt();
    // Up to maxBytes of the sound read so far, in whole frames; never waits.
    QByteArray take(qint64 maxBytes);
    // Every run was read and taken.
    bool finished() const;
    // Why reading stopped short; empty while it goes well.
    QString error() const;

private:
    void run();

    CdDisc& disc_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<CdTrack> runs_;  // what is left to read, the first run from its next sector
    QByteArray ready_;           // read and not yet taken
    QString error_;
    unsigned generation_ = 0;    // counts starts, so that a read begun before one is dropped
    bool quit_ = false;
    std::thread thread_;
};

}  // namespace tresko
