/*
 * SavedFile keeps new bytes away from the target's name until commit. open makes an unnamed
 * O_TMPFILE in the target's folder where /proc is usable, else an exclusively created beside name.
 * write pushes every byte, and commit syncs the data, links an unnamed file to a beside name
 * through /proc/self/fd, closes it and renames it over the target. fail records only the first
 * errno and discards descriptor and beside name, so later calls return false. saveWholeFile and
 * copyWholeFile call open, write and commit in that order.
 */
#include "platform/saved_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tresko {

namespace {

// Random beside names are tried this many times; only name collisions are retried, and running out
// fails with EEXIST.
constexpr int kNameTries = 100;
constexpr qint64 kCopyBlock = 1 << 18;

// A name beside the target that no other writer uses: the target's name and six letters
// (as targetOrBesideName knows it).
QByteArray besideName(const QByteArray& target) {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name = target + '.';
    // sizeof letters counts the terminating NUL, hence the minus one: each letter is drawn from
    // the 62 characters only.
    for (int i = 0; i < 6; ++i) name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return name;
}

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

QRegularExpression targetOrBesideName(const QString& namePattern) {
    // Anchored, so the whole name must match. For example, the pattern photo[0-9]+\.jpg matches
    // photo12.jpg and photo12.jpg.aB3xY9 but not photo12.jpg.tmp.
    return QRegularExpression(QRegularExpression::anchoredPattern(QStringLiteral("(?:%1)(?:\\.[A-Za-z0-9]{6})?").arg(namePattern)));
}

WriteFailure WriteFailure::ofSystem(int error) {
    return {systemReason(error), error};
}

SavedFile::SavedFile(const QString& path) {
    // A link is written through, as an editor would: the file it names is replaced.
    const QFileInfo info(path);
    // symLinkTarget gives the absolute path the link names, so the rename at commit replaces that
    // file and leaves the link itself in place.
    target_ = QFile::encodeName(info.isSymLink() ? info.symLinkTarget() : path);
}

SavedFile::~SavedFile() { discard(); }

bool SavedFile::open() {
    // A file without a name first, where the disk allows it: one that a kill cuts short
    // leaves nothing behind. 0666 less the user's umask, as any new file of the user's.
    // It takes a name through /proc, which a sandbox may not have.
    static const bool namedLater = ::access("/proc/self/fd", X_OK) == 0;
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target_)).absolutePath());
    // O_TMPFILE needs a file system that supports it; when this open refuses, descriptor_ stays
    // negative and the named fallback below runs.
    if (namedLater) descriptor_ = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor_ < 0 && !takeName([this](const QByteArray& name) {
            descriptor_ = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            return descriptor_ < 0 ? errno : 0;
        }))
        return false;
    struct stat replaced {};
    // When a file already bears the target's name, its permission bits (setuid and sticky
    // included) are copied; with no such file the umask-derived mode stands.
    if (::stat(target_.constData(), &replaced) == 0 && ::fchmod(descriptor_, replaced.st_mode & 07777) != 0) return fail(errno);
    return true;
}

bool SavedFile::takeName(const std::function<int(const QByteArray&)>& create) {
    for (int tries = 0; tries < kNameTries; ++tries) {
        const QByteArray name = besideName(target_);
        const int error = create(name);
        if (error == 0) {
            temporary_ = name;
            return true;
        }
        // Any error but a name collision, such as a read-only folder, ends the attempt at once.
        if (error != EEXIST) return fail(error);
    }
    return fail(EEXIST);
}

bool SavedFile::write(const char* data, qint64 size) {
    if (descriptor_ < 0) return false;
    while (size > 0) {
        const ssize_t written = ::write(descriptor_, data, std::size_t(size));
        if (written < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        data += written;
        size -= written;
    }
    return true;
}

bool SavedFile::commit() {
    if (descriptor_ < 0) return false;
    // The data reaches the disk before the file takes the target's name, so the target is either
    // the old file or the complete new one.
    if (::fdatasync(descriptor_) != 0) return fail(errno);
    // A file without a name gets one beside the target, to be renamed over it.
    if (temporary_.isEmpty()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(descriptor_);
        const auto link = [&self](const QByteArray& name) {
            return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
        };
        if (!takeName(link)) return false;
    }
    const int closed = ::close(descriptor_);
    descriptor_ = -1;
    if (closed != 0) return fail(errno);
    // rename replaces the target in one step within a file system, and the beside name lies in the
    // target's own folder.
    if (::rename(temporary_.constData(), target_.constData()) != 0) return fail(errno);
    // Cleared so that the destructor's discard unlinks nothing: the beside name no longer exists
    // once the file bears the target's name.
    temporary_.clear();
    return true;
}

bool SavedFile::fail(int error) {
    if (!failure_.failed()) failure_ = WriteFailure::ofSystem(error);
    discard();
    return false;
}

void SavedFile::discard() {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    if (!temporary_.isEmpty()) ::unlink(temporary_.constData());
    temporary_.clear();
}

bool saveWholeFile(const QString& path, const QByteArray& bytes, WriteFailure* failure) {
    SavedFile file(path);
    if (file.open() && file.write(bytes.constData(), bytes.size()) && file.commit()) return true;
    *failure = file.failure();
    return false;
}

WriteFailure copyWholeFile(const QString& from, const QString& to) {
    const auto unread = [](int error) {
        return WriteFailure{QStringLiteral("the file could not be read again: ") + systemReason(error), 0};
    };
    const int source = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return unread(errno);
    SavedFile file(to);
    bool copied = file.open();
    QByteArray block(kCopyBlock, Qt::Uninitialized);
    while (copied) {
        const ssize_t read = ::read(source, block.data(), std::size_t(block.size()));
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) {
            const int error = errno;
            ::close(source);
            return unread(error);
        }
        if (read == 0) break;
        copied = file.write(block.constData(), read);
    }
    ::close(source);
    if (copied && file.commit()) return {};
    return file.failure();
}

}  // namespace tresko
