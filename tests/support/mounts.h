// File systems a test mounts for itself: a small disk that fills up, and a read-only view of
// a file or folder that even root cannot write through. Mounting needs root (CAP_SYS_ADMIN);
// without it mounted() is false and the test skips, saying so.
#pragma once

#include <QString>

namespace tresko::test {

class Mount {
public:
    // A disk of its own (tmpfs) of the given size on the empty folder `at`.
    static Mount smallDisk(const QString& at, qint64 bytes);
    // The file or folder itself, seen read-only from now on.
    static Mount readOnlyView(const QString& path);

    ~Mount();
    Mount(Mount&& other) noexcept;
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;
    Mount& operator=(Mount&&) = delete;

    bool mounted() const { return !at_.isEmpty() && problem_.isEmpty(); }
    QString problem() const { return problem_; }

private:
    Mount() = default;
    QString at_;
    QString problem_;
};

// Fills the disk that holds the folder with one file, until no byte is left but `room`.
void fillDisk(const QString& folder, qint64 room = 0);

}  // namespace tresko::test
