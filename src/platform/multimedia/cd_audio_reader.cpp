/*
 * A worker thread fills ready_ with sound read from disc_, keeping about a second ahead, and the
 * player drains it through take. All state is shared under mutex_, and wake_ is signalled on each
 * change: start replaces the runs and bumps generation_, take frees room, and the destructor sets
 * quit_. Each disc read runs with the lock released, and its result is dropped if a start came
 * meanwhile.
 */
#include "platform/multimedia/cd_audio_reader.h"

#include <algorithm>

namespace tresko {

namespace {

// A read covers a few sectors, so that a new start never waits long for the one in
// progress; the reader keeps about a second ahead of the player.
constexpr int kSectorsPerRead = 4;
// 75 sectors of 2352 bytes: 176,400 bytes, one second of sound.
constexpr qsizetype kBytesAhead = qsizetype(kCdSectorsPerSecond) * kCdSectorBytes;

}  // namespace

// thread_ is declared last, so every other member is set before run starts.
CdAudioReader::CdAudioReader(CdDisc& disc) : disc_(disc), thread_([this] { run(); }) {}

CdAudioReader::~CdAudioReader() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void CdAudioReader::start(std::vector<CdTrack> runs) {
    {
        std::lock_guard lock(mutex_);
        ++generation_;
        runs_ = std::move(runs);
        ready_.clear();
        error_.clear();
    }
    wake_.notify_all();
}

void CdAudioReader::halt() {
    start({});
}

QByteArray CdAudioReader::take(qint64 maxBytes) {
    std::lock_guard lock(mutex_);
    // Rounded down to whole 4-byte stereo frames: asking for 1001 bytes takes at most 1000.
    const qsizetype n = std::min<qsizetype>(ready_.size(), maxBytes - maxBytes % 4);
    QByteArray taken = ready_.left(n);
    ready_.remove(0, n);
    // Taking makes room, which may let the thread read again.
    wake_.notify_all();
    return taken;
}

bool CdAudioReader::finished() const {
    std::lock_guard lock(mutex_);
    return runs_.empty() && ready_.isEmpty();
}

QString CdAudioReader::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void CdAudioReader::run() {
    std::unique_lock lock(mutex_);
    QByteArray chunk;
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || (!runs_.empty() && ready_.size() < kBytesAhead); });
        if (quit_) return;
        const unsigned generation = generation_;
        // A copy, because start may replace runs_ while the lock is released for the read.
        const CdTrack run = runs_.front();
        const int count = std::min(run.sectors, kSectorsPerRead);
        chunk.resize(qsizetype(count) * kCdSectorBytes);
        lock.unlock();
        QString error;
        const bool read = disc_.read(run.firstSector, count, chunk.data(), &error);
        lock.lock();
        if (generation != generation_) continue;  // started elsewhere meanwhile: not wanted
        if (!read) {
            error_ = error;
            runs_.clear();
            continue;
        }
        ready_.append(chunk);
        CdTrack& rest = runs_.front();
        rest.firstSector += count;
        rest.sectors -= count;
        if (rest.sectors <= 0) runs_.erase(runs_.begin());
    }
}

}  // namespace tresko
