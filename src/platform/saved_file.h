// Writing a whole file safely: the bytes go to a file beside the target, which takes the
// target's name only once every byte is written and on the disk. A failure keeps the
// system's error number, so that the user can be told what it means (a full disk as full).
#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <functional>

namespace tresko {

// Why a file could not be written: the system's reason with its error number, or a reason
// of the writer's own (a picture that would not encode, say) with none. Never the file's
// name: the caller names the file the user knows.
struct WriteFailure {
    QString reason;       // empty when written
    int systemError = 0;  // errno, when the system refused
    bool failed() const { return !reason.isEmpty(); }
    static WriteFailure ofSystem(int error);
};

// A file written beside `path` that takes its name at commit, keeping the permissions of
// the file it replaces. What is not committed is taken away when the object goes.
class SavedFile {
public:
    explicit SavedFile(const QString& path);
    ~SavedFile();
    SavedFile(const SavedFile&) = delete;
    SavedFile& operator=(const SavedFile&) = delete;

    bool open();
    // Every byte or a failure: a disk that fills up part way is never taken for success.
    bool write(const char* data, qint64 size);
    bool commit();
    const WriteFailure& failure() const { return failure_; }

private:
    // Gives the file a name beside the target that no other file has: `create` makes it
    // and answers the system's error number, or 0.
    bool takeName(const std::function<int(const QByteArray&)>& create);
    bool fail(int error);
    void discard();

    QByteArray target_;
    QByteArray temporary_;  // its name beside the target; none while the disk lets it have none
    int descriptor_ = -1;
    WriteFailure failure_;
};

// A pattern that matches exactly the names `namePattern` matches, and the names SavedFile
// writes beside such a target (a dot and six letters or digits after it), which a kill between
// that name and the rename leaves behind.
QRegularExpression targetOrBesideName(const QString& namePattern);

// Writes `bytes` as the file at `path`, replacing any file of that name only on success.
bool saveWholeFile(const QString& path, const QByteArray& bytes, WriteFailure* failure);

// Copies the file at `from` as the file at `to` in the same way. A source that cannot be
// read is a failure without a system error number: the disk written to is not at fault.
WriteFailure copyWholeFile(const QString& from, const QString& to);

}  // namespace tresko
