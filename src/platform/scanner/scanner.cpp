#include "platform/scanner/scanner.h"

#include <QMetaObject>

#include <sane/sane.h>

#include "platform/scanner/device_options.h"
#include "platform/scanner/frame_picture.h"
#include "platform/scanner/sane_library.h"

#include <dlfcn.h>
#include <link.h>
#include <pthread.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

namespace tresko::scanner {
namespace {

QString statusText(SANE_Status status) { return QString::fromUtf8(saneLibrary().sane_strstatus(status)); }

void* leaveAtOnce(void*) { pthread_exit(nullptr); }

// Backends read on threads of their own and cancel them asynchronously when a
// scan ends. The first thread of a process to exit or be cancelled makes glibc
// load its unwinder under the dynamic loader's lock; a reader cancelled at that
// moment dies holding the lock and sane_exit() waits on it for ever. One thread
// that exits here, before any backend runs, has the unwinder loaded for good.
void loadTheUnwinderOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        pthread_t thread;
        if (pthread_create(&thread, nullptr, leaveAtOnce, nullptr) == 0) pthread_join(thread, nullptr);
    });
}

// A backend's reader thread, cancelled at the end of a scan, can still be on its way out
// when sane_exit() unloads the backend, and then runs into code that is gone. Backends
// that were loaded stay loaded for the life of the program.
void keepBackendsLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && std::strstr(name, "/sane/libsane-")) dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace

struct Session::State {
    const SaneLibrary& sane = saneLibrary();
    SANE_Status status = SANE_STATUS_GOOD;
};

Session::Session() : state_(std::make_unique<State>()) {
    if (!state_->sane.error.isEmpty()) return;
    loadTheUnwinderOnce();
    SANE_Int version = 0;
    state_->status = state_->sane.sane_init(&version, nullptr);
}

Session::~Session() {
    if (ok()) state_->sane.sane_exit();
}

bool Session::ok() const { return state_->sane.error.isEmpty() && state_->status == SANE_STATUS_GOOD; }

QString Session::error() const {
    if (ok()) return {};
    const QString reason = state_->sane.error.isEmpty() ? statusText(state_->status) : state_->sane.error;
    return QStringLiteral("Scanning could not start: %1.").arg(reason);
}

std::vector<Device> Session::devices(QString* error) const {
    if (!ok()) {
        if (error) *error = this->error();
        return {};
    }
    const SANE_Device** list = nullptr;
    const SANE_Status status = state_->sane.sane_get_devices(&list, SANE_TRUE);
    keepBackendsLoaded();
    if (status != SANE_STATUS_GOOD) {
        if (error) *error = QStringLiteral("The scanners could not be listed: %1.").arg(statusText(status));
        return {};
    }
    std::vector<Device> devices;
    for (const SANE_Device** device = list; *device; ++device) {
        const QString label = QStringList{QString::fromUtf8((*device)->vendor), QString::fromUtf8((*device)->model),
                                          QString::fromUtf8((*device)->type)}
                                  .join(QLatin1Char(' '))
                                  .simplified();
        devices.push_back({QString::fromUtf8((*device)->name), label});
    }
    if (error) error->clear();
    return devices;
}

struct Job::Worker {
    explicit Worker(const Session& owner) : session(owner) {}

    const Session& session;
    const SaneLibrary& sane = saneLibrary();
    std::thread thread;
    std::atomic<bool> running{false};
    std::atomic<bool> cancelled{false};
    // Guards `handle` between the worker, which opens and closes it, and cancel().
    std::mutex mutex;
    SANE_Handle handle = nullptr;

    Result scan(Job* job, const QByteArray& device, const Settings& settings);
    Result read(Job* job, SANE_Handle device);
};

Job::Job(const Session& session, QObject* parent) : QObject(parent), worker_(std::make_unique<Worker>(session)) {}

Job::~Job() {
    cancel();
    if (worker_->thread.joinable()) worker_->thread.join();
}

bool Job::running() const { return worker_->running; }

void Job::start(const QString& device, const Settings& settings) {
    // The scan window offers no second scan while one runs: two would fight over the device.
    if (running()) return;
    if (worker_->thread.joinable()) worker_->thread.join();  // the last one has delivered its result
    worker_->running = true;
    worker_->cancelled = false;
    worker_->thread = std::thread([this, name = device.toUtf8(), settings] {
        const Result result = worker_->scan(this, name, settings);
        QMetaObject::invokeMethod(
            this,
            [this, result] {
                worker_->running = false;
                emit finished(result);
            },
            Qt::QueuedConnection);
    });
}

void Job::cancel() {
    worker_->cancelled = true;
    std::lock_guard lock(worker_->mutex);
    // SANE allows a cancel from any thread while another reads: the read then ends early.
    if (worker_->handle) worker_->sane.sane_cancel(worker_->handle);
}

Result Job::Worker::scan(Job* job, const QByteArray& device, const Settings& settings) {
    Result result;
    if (!session.ok()) {
        result.error = session.error();
        return result;
    }
    SANE_Handle opened = nullptr;
    const SANE_Status status = sane.sane_open(device.constData(), &opened);
    keepBackendsLoaded();
    if (status != SANE_STATUS_GOOD) {
        result.error = QStringLiteral("The scanner %1 could not be opened: %2.")
                           .arg(QString::fromUtf8(device), statusText(status));
        return result;
    }
    {
        std::lock_guard lock(mutex);
        handle = opened;
    }
    result.error = applySettings(opened, settings);
    if (result.error.isEmpty()) result = read(job, opened);
    {
        std::lock_guard lock(mutex);
        handle = nullptr;
    }
    sane.sane_cancel(opened);  // ends the scan after its last frame, as SANE asks, or after a failure
    sane.sane_close(opened);
    return result;
}

Result Job::Worker::read(Job* job, SANE_Handle device) {
    Result result;
    QImage picture;
    qint64 done = 0;   // bytes of the frames before this one
    int shown = -1;    // the percentage last reported
    const auto failed = [this, &result](SANE_Status status) {
        // A cancel that reaches the device while it starts may come back as any failure.
        if (status == SANE_STATUS_CANCELLED || cancelled) result.cancelled = true;
        else result.error = QStringLiteral("The scan failed: %1.").arg(statusText(status));
        return result;
    };
    // A hand scanner does not know its line count: its frame grows as lines come.
    constexpr qint64 kFirstHandLines = 64;
    const auto sizeProblem = [](const SANE_Parameters& parameters) {
        return frameSizeProblem(parameters, parameters.lines >= 0 ? parameters.lines : kFirstHandLines);
    };
    // Before the start the device gives its best guess of the first frame. One already too
    // large to hold ends the scan before the device is set going: a backend may start a
    // reader thread of its own for the scan, and one stopped as soon as it started can die
    // at any point, even holding a lock the rest of the process needs.
    SANE_Parameters guess;
    if (sane.sane_get_parameters(device, &guess) == SANE_STATUS_GOOD) {
        result.error = sizeProblem(guess);
        if (!result.error.isEmpty()) return result;
    }
    for (;;) {
        if (cancelled) return failed(SANE_STATUS_CANCELLED);
        SANE_Status status = sane.sane_start(device);
        if (status != SANE_STATUS_GOOD) return failed(status);
        SANE_Parameters parameters;
        status = sane.sane_get_parameters(device, &parameters);
        if (status != SANE_STATUS_GOOD) return failed(status);

        const bool threePass = parameters.format == SANE_FRAME_RED || parameters.format == SANE_FRAME_GREEN ||
                               parameters.format == SANE_FRAME_BLUE;
        // A header may claim any size: nothing is taken for a frame that could not be held.
        result.error = sizeProblem(parameters);
        if (!result.error.isEmpty()) return result;
        const qint64 frameSize = parameters.lines >= 0 ? qint64(parameters.bytes_per_line) * parameters.lines : -1;
        const qint64 total = frameSize * (threePass ? 3 : 1);
        qint64 size = 0;
        const auto arrived = [&](SANE_Int length) {
            size += length;
            const int percent = total > 0 ? int(std::min<qint64>(100, (done + size) * 100 / total)) : 0;
            if (percent != shown) {
                shown = percent;
                QMetaObject::invokeMethod(job, [job, percent] { emit job->progress(percent); }, Qt::QueuedConnection);
            }
        };

        // The common frame, 8-bit gray or colour of known size, is read straight into the
        // picture's memory: a scan of a page is tens of megabytes, and every copy shows.
        // The reads ask for all that is left, so that the device hands over as much as it
        // has at a time; the lines arrive packed and move to their own places at the end.
        QImage direct = directPicture(parameters);
        if (!direct.isNull()) {
            const int lineBytes = parameters.bytes_per_line;
            const qint64 packed = qint64(lineBytes) * direct.height();
            uchar* bits = direct.bits();
            qint64 filled = 0;
            for (;;) {
                SANE_Int length = 0;
                if (filled == packed) {
                    // The device may still say more, or only its end: what is past the lines is not ours.
                    SANE_Byte rest[4096];
                    status = sane.sane_read(device, rest, SANE_Int(sizeof rest), &length);
                } else {
                    status = sane.sane_read(device, bits + filled, SANE_Int(std::min<qint64>(packed - filled, 1 << 24)), &length);
                    if (status == SANE_STATUS_GOOD) {
                        filled += length;
                        arrived(length);
                    }
                }
                if (status == SANE_STATUS_EOF) break;
                if (status != SANE_STATUS_GOOD) return failed(status);
                if (cancelled) return failed(SANE_STATUS_CANCELLED);
            }
            const int line = int(filled / lineBytes);
            // The last line first: each moves to a place at or after its packed one, past
            // every line before it, and its own packed bytes are not needed again.
            for (int k = line - 1; k > 0 && direct.bytesPerLine() != lineBytes; --k)
                std::memmove(direct.scanLine(k), bits + qint64(k) * lineBytes, std::size_t(lineBytes));
            if (cancelled) return failed(SANE_STATUS_CANCELLED);
            // A scan that ended early keeps the lines that arrived whole.
            if (line == 0) {
                result.error = QStringLiteral("The scanner sent no picture.");
                return result;
            }
            picture = line == direct.height() ? direct : direct.copy(0, 0, direct.width(), line);
            break;  // only a last frame is read this way
        }

        QByteArray bytes(frameSize >= 0 ? frameSize : qint64(parameters.bytes_per_line) * kFirstHandLines, Qt::Uninitialized);
        for (;;) {
            SANE_Int length = 0;
            if (size == bytes.size() && frameSize >= 0) {
                // The frame is whole: the device has only its end left to say, or stray bytes that are not ours.
                SANE_Byte rest[4096];
                status = sane.sane_read(device, rest, SANE_Int(sizeof rest), &length);
                if (status == SANE_STATUS_EOF) break;
                if (status != SANE_STATUS_GOOD) return failed(status);
                if (cancelled) return failed(SANE_STATUS_CANCELLED);
                continue;
            }
            if (size == bytes.size()) {
                const qint64 grown = std::max<qint64>(2 * size, 1 << 16);
                result.error = frameSizeProblem(parameters, grown / std::max(1, parameters.bytes_per_line));
                if (!result.error.isEmpty()) return result;
                bytes.resize(grown);
            }
            const qint64 room = std::min<qint64>(bytes.size() - size, 1 << 20);
            status = sane.sane_read(device, reinterpret_cast<SANE_Byte*>(bytes.data() + size), SANE_Int(room), &length);
            if (status == SANE_STATUS_EOF) break;
            if (status != SANE_STATUS_GOOD) return failed(status);
            if (cancelled) return failed(SANE_STATUS_CANCELLED);
            arrived(length);
        }
        // A device may answer a cancel with the end of its data rather than with a cancelled read.
        if (cancelled) return failed(SANE_STATUS_CANCELLED);
        bytes.truncate(size);
        done += size;
        result.error = addFrame(picture, parameters, bytes);
        if (!result.error.isEmpty()) return result;
        if (parameters.last_frame) break;
    }
    result.picture = picture;
    return result;
}

}  // namespace tresko::scanner
