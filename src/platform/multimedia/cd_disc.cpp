#include "platform/multimedia/cd_disc.h"

#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/multimedia/cd_library.h"

namespace tresko {

namespace {

// libcdio's own log handler ends the process on an error (an unreadable image is enough),
// so ours keeps the thread's last message to give as the reason instead.
thread_local std::string lastCdioMessage;

void keepCdioMessage(cdio_log_level_t level, const char* message) {
    if (level >= CDIO_LOG_WARN && message) lastCdioMessage = message;
}

void useOwnCdioLog() {
    static std::once_flag once;
    std::call_once(once, [] { cdLibrary().cdio_log_set_handler(keepCdioMessage); });
}

// The last line of a libcdio_cdda message buffer, without its error number ("403: ...");
// frees the buffer.
QString takeLastLine(char* messages) {
    const QStringList lines = QString::fromLocal8Bit(messages).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    cdLibrary().cdio_cddap_free_messages(messages);
    QString line = lines.isEmpty() ? QString() : lines.last().trimmed();
    if (line.size() > 5 && line[3] == QLatin1Char(':') && line.left(3).toInt() > 0) line = line.mid(5);
    return line;
}

bool fail(QString* error, const QString& reason) {
    if (error) *error = reason;
    return false;
}

QString unreadable(QString reason) {
    if (reason.isEmpty()) return QStringLiteral("The CD could not be read.");
    if (!reason.endsWith(QLatin1Char('.'))) reason += QLatin1Char('.');
    return QStringLiteral("The CD could not be read: %1").arg(reason);
}

const QString kNoAudioCd = QStringLiteral("There is no audio CD in the drive.");

}  // namespace

std::unique_ptr<CdDisc> CdDisc::open(const QString& drive, QString* error) {
    auto failed = [error](const QString& reason) {
        fail(error, reason);
        return std::unique_ptr<CdDisc>();
    };
    const CdLibrary& cd = cdLibrary();
    if (!cd.error.isEmpty()) return failed(QStringLiteral("CDs cannot be read: %1.").arg(cd.error));
    useOwnCdioLog();
    lastCdioMessage.clear();
    const QFileInfo file(drive);
    QByteArray source;
    driver_id_t driver = DRIVER_UNKNOWN;
    if (drive.isEmpty()) {
        driver = DRIVER_DEVICE;
        char* found = cd.cdio_get_default_device_driver(&driver);
        if (!found) return failed(QStringLiteral("No CD drive was found."));
        source = found;
        cd.cdio_free(found);
    } else if (!file.exists() || file.isDir()) {
        return failed(QStringLiteral("No CD drive or CD image was found at %1.").arg(drive));
    } else {
        source = file.absoluteFilePath().toLocal8Bit();
    }

    std::unique_ptr<CdDisc> disc(new CdDisc);
    disc->cdio_ = cd.cdio_open(source.constData(), driver);
    if (!disc->cdio_) {
        const QString reason = QString::fromStdString(lastCdioMessage);
        if (!file.isFile()) return failed(unreadable(reason));
        return failed(reason.isEmpty() ? QStringLiteral("%1 is not a CD image.").arg(drive)
                                       : QStringLiteral("%1 is not a CD image: %2.").arg(drive, reason));
    }
    // A drive without a disc has no table of contents.
    const track_t first = cd.cdio_get_first_track_num(disc->cdio_);
    const track_t count = cd.cdio_get_num_tracks(disc->cdio_);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) return failed(kNoAudioCd);
    bool audio = false;
    for (int t = first; t < first + count; ++t) audio = audio || cd.cdio_get_track_format(disc->cdio_, t) == TRACK_FORMAT_AUDIO;
    if (!audio) return failed(kNoAudioCd);

    char* messages = nullptr;
    disc->drive_ = cd.cdio_cddap_identify_cdio(disc->cdio_, CDDA_MESSAGE_LOGIT, &messages);
    const QString identifyReason = takeLastLine(messages);
    if (!disc->drive_) return failed(unreadable(identifyReason));
    cd.cdio_cddap_verbose_set(disc->drive_, CDDA_MESSAGE_LOGIT, CDDA_MESSAGE_FORGETIT);
    // Opening reads a little of the sound to learn its byte order, which images differ in.
    if (cd.cdio_cddap_open(disc->drive_) != 0) return failed(unreadable(takeLastLine(cd.cdio_cddap_errors(disc->drive_))));
    disc->paranoia_ = cd.cdio_paranoia_init(disc->drive_);
    if (!disc->paranoia_) return failed(unreadable(QString()));
    // cd-paranoia's own default: verify and repair, but skip what stays unreadable rather
    // than stall the sound.
    cd.cdio_paranoia_modeset(disc->paranoia_, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);

    // libcdio_cdda's table rather than libcdio's: it ends the last audio track of a CD-Extra
    // disc where its sound ends, not at the data session.
    const int tracks = cd.cdio_cddap_tracks(disc->drive_);
    for (int t = first; t < first + tracks; ++t) {
        if (cd.cdio_cddap_track_audiop(disc->drive_, t) != 1) continue;
        const lsn_t begin = cd.cdio_cddap_track_firstsector(disc->drive_, t);
        const lsn_t end = cd.cdio_cddap_track_lastsector(disc->drive_, t);
        if (begin >= 0 && end >= begin) disc->tracks_.push_back({begin, end - begin + 1});
    }
    if (disc->tracks_.empty()) return failed(kNoAudioCd);
    return disc;
}

CdDisc::~CdDisc() {
    const CdLibrary& cd = cdLibrary();
    if (paranoia_) cd.cdio_paranoia_free(paranoia_);
    if (drive_) cd.cdio_cddap_close_no_free_cdio(drive_);
    if (cdio_) cd.cdio_destroy(cdio_);
}

bool CdDisc::read(int sector, int count, char* out, QString* error) {
    const CdLibrary& cd = cdLibrary();
    if (sector != next_) cd.cdio_paranoia_seek(paranoia_, sector, SEEK_SET);
    next_ = -1;
    for (int i = 0; i < count; ++i) {
        const int16_t* samples = cd.cdio_paranoia_read(paranoia_, nullptr);
        if (!samples) return fail(error, unreadable(takeLastLine(cd.cdio_cddap_errors(drive_))));
        std::memcpy(out + qsizetype(i) * kCdSectorBytes, samples, kCdSectorBytes);
    }
    next_ = sector + count;
    return true;
}

}  // namespace tresko
