// Preloaded (LD_PRELOAD) into a test's child: notes, in the file TRESKO_FLUSH_LOG names and in
// the order they come, each file whose bytes are flushed to the disk (fdatasync, fsync) and
// each file renamed, by its device and inode, so that a test can see whether a file was on the
// disk before it took its name. Every call then goes on to the system's own.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

template <typename Function>
Function systems(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

void note(const char* what, const struct stat& file) {
    const char* log = std::getenv("TRESKO_FLUSH_LOG");
    if (!log) return;
    char line[96];
    const int size = std::snprintf(line, sizeof line, "%s %llu:%llu\n", what, static_cast<unsigned long long>(file.st_dev),
                                   static_cast<unsigned long long>(file.st_ino));
    const int descriptor = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) return;
    if (::write(descriptor, line, static_cast<size_t>(size)) != size) std::perror("flush log");
    ::close(descriptor);
}

void noteFlushed(int descriptor) {
    struct stat file {};
    if (::fstat(descriptor, &file) == 0) note("flushed", file);
}

}  // namespace

extern "C" int fdatasync(int descriptor) {
    noteFlushed(descriptor);
    static const auto system = systems<int (*)(int)>("fdatasync");
    return system(descriptor);
}

extern "C" int fsync(int descriptor) {
    noteFlushed(descriptor);
    static const auto system = systems<int (*)(int)>("fsync");
    return system(descriptor);
}

extern "C" int rename(const char* from, const char* to) {
    struct stat file {};
    if (::lstat(from, &file) == 0) note("renamed", file);
    static const auto system = systems<int (*)(const char*, const char*)>("rename");
    return system(from, to);
}
