// Holds the address space this process may take to what it takes now and a margin, for as
// long as it lives: an allocation of more than the margin fails, as it would on a machine
// with that much memory left, instead of being granted on credit.
#pragma once

#include <sys/resource.h>

#include <QFile>

namespace tresko::test {

class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(rlim_t margin) {
        getrlimit(RLIMIT_AS, &saved_);
        const rlimit limited{std::min(usedNow() + margin, saved_.rlim_max), saved_.rlim_max};
        setrlimit(RLIMIT_AS, &limited);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &saved_); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    // The process's virtual size ("VmSize:   123456 kB").
    static rlim_t usedNow() {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly)) return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:")) return rlim_t(line.mid(7).trimmed().split(' ').value(0).toULongLong()) << 10;
        return 0;
    }

    rlimit saved_{};
};

}  // namespace tresko::test
