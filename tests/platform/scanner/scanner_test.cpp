// Scanning from SANE's test backend: the devices listed, the size and kind of picture each
// setting gives, every kind of frame, and failures and cancel coming back as results.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImageReader>
#include <QThread>
#include <QTimer>

#include "platform/scanner/sane_library.h"
#include "platform/scanner/scanner.h"
#include "support/sane_config.h"

#include <functional>

namespace tresko::scanner {
namespace {

using test::SaneConfig;

struct Scanned {
    Result result;
    std::vector<int> progress;
    bool onStartingThread = false;
};

// Runs one scan to its end. `afterStart` may act on the job once it has started.
Scanned scan(const QString& device, const Settings& settings, const std::function<void(Job&)>& afterStart = {}) {
    Session session;
    EXPECT_TRUE(session.ok()) << session.error().toStdString();
    Job job(session);
    Scanned scanned;
    QEventLoop loop;
    QObject::connect(&job, &Job::progress, [&](int percent) { scanned.progress.push_back(percent); });
    QObject::connect(&job, &Job::finished, [&](const Result& result) {
        scanned.result = result;
        scanned.onStartingThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        loop.quit();
    });
    job.start(device, settings);
    EXPECT_TRUE(job.running());
    if (afterStart) afterStart(job);
    QTimer::singleShot(60000, &loop, [&] {
        ADD_FAILURE() << "the scan did not finish";
        loop.quit();
    });
    loop.exec();
    EXPECT_FALSE(job.running());
    return scanned;
}

// What the backend gives for `mm` of the bed at `dpi`: the length in inches times the
// resolution, cut to whole pixels, as its parameters say.
int pixels(double mm, int dpi) { return int(mm / 25.4 * dpi); }

TEST(Scanner, ListsTheTestDevices) {
    Session session;
    ASSERT_TRUE(session.ok()) << session.error().toStdString();
    QString error = QStringLiteral("stale");
    const std::vector<Device> devices = session.devices(&error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].name, QStringLiteral("test:0"));
    EXPECT_EQ(devices[1].name, QStringLiteral("test:1"));
    EXPECT_FALSE(devices[0].label.isEmpty());
}

TEST(Scanner, PictureHasTheSizeAndKindTheSettingsAsk) {
    // The project's test.conf gives a bed of 200 x 200 mm and a default area of 80 x 100 mm.
    const struct {
        Settings settings;
        double widthMm, heightMm;
        QImage::Format format;
    } cases[] = {
        {{300, true, true}, 200, 200, QImage::Format_RGB888},
        {{100, false, true}, 200, 200, QImage::Format_Grayscale8},
        {{72, true, false}, 80, 100, QImage::Format_RGB888},
        {{75, false, false}, 80, 100, QImage::Format_Grayscale8},
        // Past the backend's largest resolution: the largest it has.
        {{5000, false, false}, 80, 100, QImage::Format_Grayscale8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.settings.dpi << " dpi, colour " << c.settings.colour << ", whole bed "
                                        << c.settings.wholeBed);
        const Scanned scanned = scan(QStringLiteral("test:0"), c.settings);
        ASSERT_TRUE(scanned.result.error.isEmpty()) << scanned.result.error.toStdString();
        EXPECT_FALSE(scanned.result.cancelled);
        EXPECT_TRUE(scanned.onStartingThread);
        const int dpi = std::min(c.settings.dpi, 1200);
        EXPECT_EQ(scanned.result.picture.size(), QSize(pixels(c.widthMm, dpi), pixels(c.heightMm, dpi)));
        EXPECT_EQ(scanned.result.picture.format(), c.format);
        // The default test picture is solid black.
        EXPECT_EQ(scanned.result.picture.pixel(3, 3), qRgb(0, 0, 0));
        ASSERT_FALSE(scanned.progress.empty());
        EXPECT_TRUE(std::is_sorted(scanned.progress.begin(), scanned.progress.end()));
        EXPECT_EQ(scanned.progress.back(), 100);
    }
}

QImage scanWith(const QMap<QByteArray, QByteArray>& changes, bool colour) {
    SaneConfig config(changes);
    const Scanned scanned = scan(QStringLiteral("test:0"), {50, colour, false});
    EXPECT_TRUE(scanned.result.error.isEmpty()) << scanned.result.error.toStdString();
    return scanned.result.picture;
}

TEST(Scanner, EveryKindOfFrameGivesTheSamePicture) {
    // A black and white grid looks the same at every depth, in gray and in colour, in one
    // pass or three; 157 pixels a line leave lineart a part-filled last byte.
    const QImage grid = scanWith({{"test-picture", "\"Grid\""}}, false);
    ASSERT_EQ(grid.size(), QSize(157, 196));
    ASSERT_NE(grid.pixel(0, 0), grid.pixel(grid.width() / 2, 0)) << "the grid is not all one colour";
    const struct {
        const char* what;
        QMap<QByteArray, QByteArray> changes;
        bool colour;
    } cases[] = {
        {"lineart", {{"depth", "1"}}, false},
        {"gray 16", {{"depth", "16"}}, false},
        {"colour 8", {}, true},
        {"colour 16", {{"depth", "16"}}, true},
        {"three-pass 8", {{"three-pass", "true"}}, true},
        {"three-pass 16 in another order", {{"three-pass", "true"}, {"three-pass-order", "GBR"}, {"depth", "16"}}, true},
        {"small reads across lines", {{"read-limit", "true"}, {"read-limit-size", "7"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QMap<QByteArray, QByteArray> changes = c.changes;
        changes.insert("test-picture", "\"Grid\"");
        const QImage picture = scanWith(changes, c.colour);
        EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), grid.convertToFormat(QImage::Format_RGB32));
    }
}

// One order to a test process: SANE's test backend ends each pass's reader thread with an
// asynchronous cancel, which now and then leaves the allocator's lock taken for the rest of
// the process, so the passes of one process are kept few.
class ThreePassScan : public ::testing::TestWithParam<const char*> {};

TEST_P(ThreePassScan, ColoursLandInTheirChannels) {
    const QImage single = scanWith({{"test-picture", "\"Color pattern\""}}, true);
    ASSERT_FALSE(single.isNull());
    EXPECT_EQ(scanWith({{"test-picture", "\"Color pattern\""}, {"three-pass", "true"}, {"three-pass-order", GetParam()}}, true),
              single);
}

INSTANTIATE_TEST_SUITE_P(Orders, ThreePassScan, ::testing::Values("RGB", "BRG", "GRB"));

TEST(Scanner, LineartSetBitsAreBlack) {
    for (const auto& [picture, value] : {std::pair{"\"Solid black\"", 0}, std::pair{"\"Solid white\"", 255}}) {
        SCOPED_TRACE(picture);
        const QImage scanned = scanWith({{"depth", "1"}, {"test-picture", picture}}, false);
        ASSERT_FALSE(scanned.isNull());
        EXPECT_EQ(scanned.pixel(0, 0), qRgb(value, value, value));
        EXPECT_EQ(scanned.pixel(scanned.width() - 1, scanned.height() - 1), qRgb(value, value, value));
    }
}

TEST(Scanner, HandScannerReadsUntilTheEnd) {
    // A hand scanner does not know its height in advance: the test backend makes it 11 cm wide
    // and of a height of its own choosing.
    const QImage picture = scanWith({{"hand-scanner", "true"}, {"test-picture", "\"Solid white\""}}, true);
    EXPECT_EQ(picture.width(), pixels(110, 50));
    EXPECT_GT(picture.height(), 0);
    EXPECT_EQ(picture.pixel(0, picture.height() - 1), qRgb(255, 255, 255));
}

TEST(Scanner, NoDeviceIsAnErrorNotACrash) {
    SaneConfig config({}, "# nothing");
    Session session;
    ASSERT_TRUE(session.ok());
    QString error;
    EXPECT_TRUE(session.devices(&error).empty());
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // An empty name opens the first device there is; the test backend opens its own names
    // whatever dll.conf says.
    for (const char* device : {"", "nothing:0", "test:7"}) {
        SCOPED_TRACE(device);
        const Scanned scanned = scan(QString::fromLatin1(device), {});
        EXPECT_FALSE(scanned.result.error.isEmpty());
        EXPECT_TRUE(scanned.result.picture.isNull());
        EXPECT_FALSE(scanned.result.cancelled);
        EXPECT_TRUE(scanned.onStartingThread);
    }
}

TEST(Scanner, AFailedScanIsAnErrorWithSanesReason) {
    // The tests' broken scanner fails its scan at once. The test backend can fail a read too,
    // but then stops its reader thread at any point, even inside the allocator, which can hang
    // the whole process.
    SaneConfig config({}, "broken");
    const Scanned scanned = scan(QStringLiteral("broken:0"), {75, false, false});
    EXPECT_EQ(scanned.result.error,
              QStringLiteral("The scan failed: %1.").arg(QString::fromUtf8(saneLibrary().sane_strstatus(SANE_STATUS_IO_ERROR))));
    EXPECT_TRUE(scanned.result.picture.isNull());
    EXPECT_FALSE(scanned.result.cancelled);
}

TEST(Scanner, AThreePassScanWhoseFramesDifferInSizeIsRefused) {
    // The tests' broken backend: a green frame taller, or wider, than the red one before it.
    SaneConfig config({}, "broken");
    const struct {
        const char* device;
        const char* reason;
    } cases[] = {
        {"broken:taller", "The scanner's colour frames differ in size (4 x 3, then 4 x 6 pixels)."},
        {"broken:wider", "The scanner's colour frames differ in size (4 x 3, then 6 x 3 pixels)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        const Scanned scanned = scan(QString::fromLatin1(c.device), {75, true, false});
        EXPECT_EQ(scanned.result.error, QString::fromLatin1(c.reason));
        EXPECT_TRUE(scanned.result.picture.isNull());
        EXPECT_FALSE(scanned.result.cancelled);
    }
}

TEST(Scanner, AHeaderTooLargeToHoldIsRefusedBeforeTheDeviceStarts) {
    // The broken backend's huge scanner claims 65535 x 65535 colour pixels, and would fail
    // its start: the scan must end on the size alone, the device never set going.
    SaneConfig config({}, "broken");
    const Scanned scanned = scan(QStringLiteral("broken:huge"), {75, true, false});
    EXPECT_EQ(scanned.result.error,
              QStringLiteral("The scanner's picture is too large to hold: 65535 x 65535 pixels, more than the %1 MB a "
                             "picture may take.")
                  .arg(QImageReader::allocationLimit()));
    EXPECT_TRUE(scanned.result.picture.isNull());
}

TEST(Scanner, CancelDuringASlowScanGivesNoPicture) {
    SaneConfig config({{"read-delay", "true"}, {"read-delay-duration", "20000"}, {"read-limit", "true"},
                       {"read-limit-size", "1000"}});
    const Scanned scanned = scan(QStringLiteral("test:0"), {300, true, true}, [](Job& job) {
        // The worker may be opening the device, setting it or reading: each must stop.
        QThread::msleep(30);
        job.cancel();
    });
    EXPECT_TRUE(scanned.result.cancelled);
    EXPECT_TRUE(scanned.result.picture.isNull());
    EXPECT_TRUE(scanned.result.error.isEmpty()) << scanned.result.error.toStdString();
    EXPECT_TRUE(scanned.progress.empty() || scanned.progress.back() < 100);
}

TEST(Scanner, JobDestroyedMidScanStopsIt) {
    SaneConfig config({{"read-delay", "true"}, {"read-delay-duration", "20000"}, {"read-limit", "true"},
                       {"read-limit-size", "1000"}});
    Session session;
    QElapsedTimer timer;
    {
        Job job(session);
        QEventLoop loop;
        QObject::connect(&job, &Job::progress, &loop, &QEventLoop::quit);
        job.start(QStringLiteral("test:0"), {300, true, true});
        loop.exec();
        timer.start();
    }
    EXPECT_LT(timer.elapsed(), 5000);
}

}  // namespace
}  // namespace tresko::scanner
