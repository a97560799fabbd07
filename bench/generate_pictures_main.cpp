// tresko-bench-pictures FOLDER
// Draws the picture files the "add" benchmark imports: 200 JPEGs (photo-000.jpg ...)
// and 20 PNGs (picture-00.png ...) of 4000 x 3000 pixels, the size of a 12-megapixel
// camera's pictures. Each is a landscape of gradients, hills, trees and houses with fine
// grain over it, so that it compresses as a real photo does (a few megabytes as a JPEG
// of quality 92). The same number always gives the same picture.
// Files already there are kept, so an interrupted run carries on and later runs start
// at once; a folder drawn by an older version of this tool is redrawn.
#include "bench_random.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Changing any of these constants changes the files drawn without changing their names, and files
// already present are kept, so kVersion must change with them for an existing folder to be
// redrawn.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kJpegs = 200;
constexpr int kPngs = 20;
constexpr int kJpegQuality = 92;
// Names the drawing: change it whenever the pictures change, so old folders are redrawn.
const QByteArray kVersion = "tresko-bench-pictures 1\n";
// The marker is a file in the picture folder that holds kVersion; main compares its whole content
// byte for byte to decide whether the folder is current.
const QString kMarker = QStringLiteral(".tresko-bench-pictures");

using Random = BenchRandom;

// Each channel draws separately from random, so the hue shifts as well as the brightness, and each
// result is clamped to 0..255, so a channel near either end is pinned there rather than wrapping.
QColor jitter(Random& random, QColor base, int spread) {
    auto channel = [&](int value) { return std::clamp(value + random.below(2 * spread + 1) - spread, 0, 255); };
    return QColor(channel(base.red()), channel(base.green()), channel(base.blue()));
}

// A ridge across the picture from left to right, closed along the bottom.
QPainterPath hill(Random& random, double top, double bottom, double roughness) {
    // The path starts at the bottom-left corner, traces the ridge, then returns through the
    // bottom-right corner, so filling it covers everything below the ridge.
    QPainterPath path(QPointF(0, kHeight));
    const int steps = 40;
    // The ridge is a random walk: it starts somewhere in the band and moves by at most roughness
    // per step, clamped to [top, bottom]. With 40 steps the points are 100 px apart across 4000
    // px, so with roughness 40 neighbouring points differ by at most 40 px.
    double y = top + random.between(0, bottom - top);
    for (int i = 0; i <= steps; ++i) {
        y = std::clamp(y + random.between(-roughness, roughness), top, bottom);
        path.lineTo(kWidth * i / double(steps), y);
    }
    path.lineTo(kWidth, kHeight);
    path.closeSubpath();
    return path;
}

// The trunk is 8% of height wide and rises 40% of height from the foot, so a tree of height 200
// has a trunk 16 px wide and 80 px tall. The six leaf blobs sit between 45% and 90% of height
// above the foot. No outline is drawn only because drawPicture has set the pen to none.
void drawTree(QPainter& painter, Random& random, QPointF foot, double height) {
    const double trunk = height * 0.08;
    painter.setBrush(jitter(random, QColor(90, 60, 35), 20));
    painter.drawRect(QRectF(foot.x() - trunk / 2, foot.y() - height * 0.4, trunk, height * 0.4));
    const QColor leaves = jitter(random, QColor(50, 110, 45), 30);
    for (int blob = 0; blob < 6; ++blob) {
        const QPointF centre(foot.x() + random.between(-0.25, 0.25) * height, foot.y() - height * random.between(0.45, 0.9));
        const double radius = height * random.between(0.15, 0.28);
        // The gradient's centre is moved up and left by 0.3 radius, so each blob is lit from the
        // upper left and darkens towards the lower right.
        QRadialGradient shade(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.2);
        shade.setColorAt(0, leaves.lighter(130));
        shade.setColorAt(1, leaves.darker(140));
        painter.setBrush(shade);
        painter.drawEllipse(centre, radius, radius * random.between(0.8, 1.1));
    }
}

// The wall is 0.6 to 0.9 times the width tall and darkens from left to right. The roof overhangs
// by 10% on each side, with its peak 0.45 width above the wall. The three windows start at 10%,
// 40% and 70% of the width and are each 18% wide.
void drawHouse(QPainter& painter, Random& random, QPointF foot, double width) {
    const double height = width * random.between(0.6, 0.9);
    QLinearGradient wall(foot.x(), 0, foot.x() + width, 0);
    const QColor colour = jitter(random, QColor(200, 180, 150), 40);
    wall.setColorAt(0, colour);
    wall.setColorAt(1, colour.darker(130));
    painter.setBrush(wall);
    painter.drawRect(QRectF(foot.x(), foot.y() - height, width, height));
    painter.setBrush(jitter(random, QColor(150, 60, 40), 30));
    painter.drawPolygon(QPolygonF{QPointF(foot.x() - width * 0.1, foot.y() - height),
                                  QPointF(foot.x() + width * 0.5, foot.y() - height - width * 0.45),
                                  QPointF(foot.x() + width * 1.1, foot.y() - height)});
    painter.setBrush(jitter(random, QColor(60, 70, 90), 20));
    for (int w = 0; w < 3; ++w)
        painter.drawRect(QRectF(foot.x() + width * (0.1 + 0.3 * w), foot.y() - height * 0.75, width * 0.18, height * 0.22));
}

// Every shape takes its numbers from one random stream in a fixed order, so adding, removing or
// reordering a draw changes every later shape of every picture.
QImage drawPicture(std::uint64_t seed) {
    Random random(seed);
    // The image starts uninitialised. The sky, which reaches horizon + 1, and the nearest hill,
    // whose ridge lies no lower than horizon - 0.02 * kHeight and which is filled down to the
    // bottom, together cover every pixel.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    // The horizon falls between 1200 and 1800 px from the top.
    const double horizon = kHeight * random.between(0.4, 0.6);
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, jitter(random, QColor(60, 110, 190), 30));
    sky.setColorAt(1, jitter(random, QColor(225, 205, 170), 25));
    painter.fillRect(QRectF(0, 0, kWidth, horizon + 1), sky);

    // The sun and soft clouds.
    const QPointF sun(random.between(0.1, 0.9) * kWidth, random.between(0.1, 0.5) * horizon);
    // The glow's radius is 450 px, and it fades to full transparency at its edge, so the sun has
    // no hard rim.
    QRadialGradient glow(sun, kHeight * 0.15);
    glow.setColorAt(0, QColor(255, 250, 220));
    glow.setColorAt(0.3, QColor(255, 240, 180, 200));
    glow.setColorAt(1, QColor(255, 240, 180, 0));
    painter.setBrush(glow);
    painter.drawEllipse(sun, kHeight * 0.15, kHeight * 0.15);
    // Cloud centres stay in the upper 80% of the sky, and each ellipse is 1.8 times as wide as it
    // is tall.
    for (int cloud = 0; cloud < 25; ++cloud) {
        const QPointF centre(random.between(0, kWidth), random.between(0, horizon * 0.8));
        const double radius = random.between(60, 260);
        QRadialGradient puff(centre, radius);
        puff.setColorAt(0, QColor(255, 255, 255, 150));
        puff.setColorAt(1, QColor(255, 255, 255, 0));
        painter.setBrush(puff);
        painter.drawEllipse(centre, radius * 1.8, radius);
    }

    // Hills, the far ones paler.
    for (int layer = 0; layer < 4; ++layer) {
        // Each layer's band starts 240 px lower than the one before and is 300 px deep. Later
        // layers paint over earlier ones, so nearer hills cover farther ones. The lightening falls
        // from lighter(160) for layer 0 to lighter(100), which leaves the colour unchanged, for
        // layer 3.
        const double top = horizon - kHeight * 0.12 + layer * kHeight * 0.08;
        QLinearGradient land(0, top, 0, kHeight);
        const QColor near = jitter(random, QColor(70 + 10 * layer, 120 - 10 * layer, 50), 25);
        land.setColorAt(0, near.lighter(160 - 20 * layer));
        land.setColorAt(1, near.darker(120 + 15 * layer));
        painter.setBrush(land);
        painter.drawPath(hill(random, top, top + kHeight * 0.1, 40));
    }

    // Grass and stones: many small marks give the ground its texture.
    for (int mark = 0; mark < 6000; ++mark) {
        const double y = random.between(horizon, kHeight);
        const double depth = (y - horizon) / (kHeight - horizon);
        const double size = 3 + depth * random.between(4, 30);
        painter.setBrush(jitter(random, QColor(80, 110, 50), 45));
        painter.drawEllipse(QPointF(random.between(0, kWidth), y), size, size * random.between(0.3, 1.0));
    }

    // Houses stand 5% to 30% of the ground's depth below the horizon, with width 150 + 400 *
    // depth; at depth 0.3 that gives 270 px. Their x stays below 0.9 * kWidth, which keeps their
    // left part in frame.
    for (int house = 0; house < 4; ++house) {
        const double y = horizon + random.between(0.05, 0.3) * (kHeight - horizon);
        drawHouse(painter, random, QPointF(random.between(0, kWidth * 0.9), y), 150 + 400 * (y - horizon) / (kHeight - horizon));
    }
    // Trees are drawn after houses, so they stand in front of them. Their height grows from 200 px
    // at the horizon to 1100 px at the bottom edge.
    for (int tree = 0; tree < 18; ++tree) {
        const double y = horizon + random.between(0.05, 1.0) * (kHeight - horizon);
        drawTree(painter, random, QPointF(random.between(0, kWidth), y), 200 + 900 * (y - horizon) / (kHeight - horizon));
    }
    // Painting is ended before the scanlines are rewritten directly, so no drawing is still
    // pending when the grain is applied.
    painter.end();

    // Sensor grain: a little brightness and colour noise on every pixel.
    for (int y = 0; y < kHeight; ++y) {
        // Each row has its own generator seeded from the picture's seed and the row. The grain
        // therefore does not depend on how many draws the shapes took, and a given row always gets
        // the same noise.
        Random grain(seed * 1000003u + static_cast<std::uint64_t>(y));
        // Format_RGB32 is what lets each scanline be read as an array of QRgb, one per pixel.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // One 64-bit draw serves two neighbouring pixels, 32 bits each; kWidth is even, so x + 1
        // stays in the row.
        for (int x = 0; x < kWidth; x += 2) {
            const std::uint64_t bits = grain.next();
            for (int half = 0; half < 2; ++half) {
                const std::uint64_t b = bits >> (32 * half);
                // Two 4-bit fields, each 0..15, summed minus 15 give a brightness shift of -15..15
                // that peaks at 0 and is shared by all three channels. For example, low nibbles 10
                // and 3 give -2.
                const int luma = int(b & 15) + int((b >> 4) & 15) - 15;
                auto channel = [&](int value, int shift) {
                    // Red, green and blue each take their own 2-bit field from bits 8, 10 and 12,
                    // adding -1..+2 on top of the brightness shift, and the result is clamped to
                    // 0..255.
                    return std::clamp(value + luma + int((b >> shift) & 3) - 1, 0, 255);
                };
                const QRgb pixel = line[x + half];
                line[x + half] = qRgb(channel(qRed(pixel), 8), channel(qGreen(pixel), 10), channel(qBlue(pixel), 12));
            }
        }
    }
    return image;
}

// A negative quality leaves the writer's default, which the PNG jobs use. On a failed write the
// partial file is removed and false is returned.
bool writePicture(const QImage& image, const QString& path, const char* format, int quality) {
    // Under a temporary name first: a file with its final name is always complete.
    const QString part = path + QStringLiteral(".part");
    QImageWriter writer(part, format);
    if (quality >= 0) writer.setQuality(quality);
    if (!writer.write(image)) {
        std::fprintf(stderr, "tresko-bench-pictures: cannot write %s: %s\n", qPrintable(part), qPrintable(writer.errorString()));
        QFile::remove(part);
        return false;
    }
    // The old file is removed first because QFile::rename does not replace an existing file; the
    // result of the rename is the result of the call.
    QFile::remove(path);
    return QFile::rename(part, path);
}

// The seed is fixed per file name, so a picture redrawn later is the same picture. The quality is
// -1 when the writer's default applies.
struct Job {
    QString name;
    const char* format;
    int quality;
    std::uint64_t seed;
};

// The result holds the 20 PNGs first, at positions 0..19 in order, then the 200 JPEGs. JPEG seeds
// run from 1000 to 1199 and PNG seeds from 5000 to 5019, so no two files share a seed.
std::vector<Job> allJobs() {
    std::vector<Job> jobs;
    for (int i = 0; i < kJpegs; ++i)
        jobs.push_back({QStringLiteral("photo-%1.jpg").arg(i, 3, 10, QLatin1Char('0')), "jpeg", kJpegQuality, 1000u + i});
    // PNG compression is the slow part; start those first so the threads finish together.
    for (int i = 0; i < kPngs; ++i)
        jobs.insert(jobs.begin() + i, {QStringLiteral("picture-%1.png").arg(i, 2, 10, QLatin1Char('0')), "png", -1, 5000u + i});
    return jobs;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Exit status 2 means wrong usage, 1 means a failure, and 0 means the folder is complete.
    if (argc != 2) {
        std::fprintf(stderr, "usage: tresko-bench-pictures FOLDER\n");
        return 2;
    }
    // Using an absolute path keeps the printed paths and file paths independent of the working
    // directory. mkpath(".") also succeeds when the folder already exists.
    const QDir folder(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "tresko-bench-pictures: cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    const QString marker = folder.filePath(kMarker);
    QFile markerFile(marker);
    // The folder counts as current only if the marker opens and its content equals kVersion
    // exactly. A missing, unreadable or different marker leads to a redraw.
    const bool current = markerFile.open(QIODevice::ReadOnly) && markerFile.readAll() == kVersion;
    markerFile.close();
    // The trailing * in both patterns also removes leftover .part files. The marker is written
    // before any drawing, so a run interrupted after this point resumes on the next start.
    if (!current) {
        // Drawn by another version (or not by this tool): only our own names go.
        for (const QString& name : folder.entryList({QStringLiteral("photo-*.jpg*"), QStringLiteral("picture-*.png*")}, QDir::Files))
            QFile::remove(folder.filePath(name));
        if (!markerFile.open(QIODevice::WriteOnly | QIODevice::Truncate) || markerFile.write(kVersion) != kVersion.size()) {
            std::fprintf(stderr, "tresko-bench-pictures: cannot write %s\n", qPrintable(marker));
            return 1;
        }
        markerFile.close();
    }

    // Only files whose final name is missing are drawn, still with the PNGs first. A leftover
    // .part file is simply overwritten.
    std::vector<Job> jobs;
    for (Job& job : allJobs())
        if (!QFileInfo::exists(folder.filePath(job.name))) jobs.push_back(job);
    if (jobs.empty()) {
        std::printf("# %s already holds the %d pictures\n", qPrintable(folder.path()), kJpegs + kPngs);
        return 0;
    }
    std::printf("# drawing %zu pictures of %d x %d in %s\n", jobs.size(), kWidth, kHeight, qPrintable(folder.path()));
    std::fflush(stdout);

    const auto start = std::chrono::steady_clock::now();
    // Each thread takes the next index from the shared counter until the index runs past the end
    // or a failure is flagged, so each job is drawn by exactly one thread.
    std::atomic<size_t> nextJob{0};
    std::atomic<int> done{0};
    std::atomic<bool> failed{false};
    std::mutex printing;
    auto work = [&] {
        for (size_t i = nextJob++; i < jobs.size() && !failed; i = nextJob++) {
            const Job& job = jobs[i];
            if (!writePicture(drawPicture(job.seed), folder.filePath(job.name), job.format, job.quality)) {
                // A failure stops other threads from starting new jobs; pictures already being
                // drawn are still finished.
                failed = true;
                return;
            }
            // Progress is printed after every 20 finished pictures and after the last one. The
            // mutex keeps lines from different threads whole.
            const int count = ++done;
            if (count % 20 == 0 || count == int(jobs.size())) {
                std::lock_guard lock(printing);
                std::printf("# drawn %d of %zu pictures, %.1f s\n", count, jobs.size(), secondsSince(start));
                std::fflush(stdout);
            }
        }
    };
    std::vector<std::thread> threads;
    // At least one thread is always used. Each thread holds one 4000 x 3000 RGB32 image of
    // 48,000,000 bytes while it draws.
    const int threadCount = std::max(1, QThread::idealThreadCount());
    for (int t = 0; t < threadCount; ++t) threads.emplace_back(work);
    for (std::thread& thread : threads) thread.join();
    if (failed) return 1;

    qint64 jpegBytes = 0;
    qint64 pngBytes = 0;
    // The sizes cover every file, including those kept from earlier runs, so the averages describe
    // the full set of kJpegs and kPngs pictures.
    for (const Job& job : allJobs())
        (job.name.endsWith(QLatin1String(".png")) ? pngBytes : jpegBytes) += QFileInfo(folder.filePath(job.name)).size();
    std::printf("# drew %zu pictures in %.1f s: JPEGs %.1f MB on average, PNGs %.1f MB on average\n", jobs.size(),
                secondsSince(start), jpegBytes / 1e6 / kJpegs, pngBytes / 1e6 / kPngs);
    return 0;
}
