// tresko-bench-picture-ops --pictures FOLDER
// Times the scan window's picture operations against libvips doing the same on the same
// picture, both in memory: the first JPEG of FOLDER (12 megapixels, drawn by
// tresko-bench-pictures) is decoded once, and only the operations are timed, libvips's
// results written into memory images so that they are really computed. Its cache is
// off, or every round after the first would cost nothing.
//   levels   auto levels, against libvips's histogram of the picture and the linear
//            stretch made from it
//   brighter brightness +10, against vips_linear
//   soften   soften 2 (a Gaussian of deviation 2), against vips_gaussblur of the same
//            deviation and the same extent
//   sharpen  sharpen 1, against vips_sharpen of deviation 1
//   turn     a quarter turn clockwise, against vips_rot90
//   crop     a crop to a large inner area, against vips_extract_area
// Each prints one line "bench picture-ops-NAME: tresko=S reference=S ratio=R goal<=G";
// anything else on stdout starts with "# ".
#include "bench_timing.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include <vips/vips.h>

#include "platform/imaging/picture.h"
#include "platform/imaging/picture_operations.h"

namespace {

namespace imaging = tresko::imaging;

constexpr double kGoal = 2.0;
// The strengths the scan window uses.
constexpr int kBrighter = 10;
constexpr int kSoften = 2;
constexpr int kSharpen = 1;

struct Unref {
    void operator()(VipsImage* image) const { g_object_unref(image); }
};
using VipsPtr = std::unique_ptr<VipsImage, Unref>;

[[noreturn]] void vipsFailed(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + vips_error_buffer());
}

// Runs a libvips operation and writes its result into a memory image, which is what makes
// libvips compute it; the caller times this.
template <typename Operation>
VipsPtr evaluated(const char* name, Operation operation) {
    VipsImage* lazy = nullptr;
    if (operation(&lazy) != 0) vipsFailed(name);
    VipsPtr pending(lazy);
    VipsPtr memory(vips_image_new_memory());
    if (vips_image_write(pending.get(), memory.get()) != 0) vipsFailed(name);
    return memory;
}

// The picture as libvips holds a decoded RGB picture: three bytes a pixel, rows packed.
VipsPtr toVips(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const size_t row = size_t(3) * rgb.width();
    std::vector<uchar> packed(row * rgb.height());
    for (int y = 0; y < rgb.height(); ++y) std::memcpy(packed.data() + row * y, rgb.constScanLine(y), row);
    VipsImage* image = vips_image_new_from_memory_copy(packed.data(), packed.size(), rgb.width(), rgb.height(), 3,
                                                       VIPS_FORMAT_UCHAR);
    if (!image) vipsFailed("vips_image_new_from_memory_copy");
    return VipsPtr(image);
}

QRgb vipsPixel(VipsImage* image, int x, int y) {
    const auto* p = reinterpret_cast<const uchar*>(VIPS_IMAGE_ADDR(image, x, y));
    return qRgb(p[0], p[1], p[2]);
}

// libvips's auto levels: the histogram of each band, the darkest and lightest half
// percent cut off it, and the linear stretch between.
VipsPtr vipsLevels(VipsImage* in) {
    const VipsPtr histogram = evaluated("vips_hist_find", [&](VipsImage** out) { return vips_hist_find(in, out, nullptr); });
    const qint64 ignored = qint64(in->Xsize) * in->Ysize / 200;
    std::array<double, 3> scale{}, offset{};
    for (int band = 0; band < 3; ++band) {
        auto count = [&](int value) { return qint64(reinterpret_cast<const guint*>(VIPS_IMAGE_ADDR(histogram.get(), value, 0))[band]); };
        int low = 0, high = 255;
        for (qint64 seen = count(0); seen <= ignored && low < 255; seen += count(++low)) {
        }
        for (qint64 seen = count(255); seen <= ignored && high > 0; seen += count(--high)) {
        }
        scale[band] = high > low ? 255.0 / (high - low) : 1.0;
        offset[band] = high > low ? -low * scale[band] : 0.0;
    }
    return evaluated("vips_linear", [&](VipsImage** out) {
        return vips_linear(in, out, scale.data(), offset.data(), 3, "uchar", TRUE, nullptr);
    });
}

void check(bool same, const char* what) {
    if (!same) throw std::runtime_error(std::string("picture-ops: ") + what);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() != 2 || arguments[0] != QLatin1String("--pictures")) {
        std::fprintf(stderr, "usage: tresko-bench-picture-ops --pictures FOLDER\n");
        return 2;
    }
    if (VIPS_INIT(argv[0]) != 0) {
        std::fprintf(stderr, "tresko-bench-picture-ops: libvips did not start: %s\n", vips_error_buffer());
        return 1;
    }
    vips_cache_set_max(0);
    try {
        const QString path = QDir(arguments[1]).filePath(QStringLiteral("photo-000.jpg"));
        const QImage picture = tresko::loadPicture(path).convertToFormat(QImage::Format_RGB32);
        check(!picture.isNull(), "the first photo of the folder cannot be read");
        const VipsPtr vipsPicture = toVips(picture);
        VipsImage* in = vipsPicture.get();
        const QRect area(picture.width() / 8, picture.height() / 8, picture.width() * 3 / 4, picture.height() * 3 / 4);
        const int brighterOffset = static_cast<int>(std::lround(kBrighter * 255 / 100.0));
        // Both blurs reach three deviations out, where the Gaussian falls to exp(-4.5).
        const double blurExtent = std::exp(-4.5) * 0.99;
        progress(QStringLiteral("picture-ops: %1 (%2 x %3), decoded once; %4 threads for libvips; median of %5 paired rounds")
                     .arg(path).arg(picture.width()).arg(picture.height()).arg(vips_concurrency_get()).arg(repeats()));

        struct Operation {
            const char* name;
            std::function<QImage()> tresko;
            std::function<VipsPtr()> reference;
        };
        const std::vector<Operation> operations = {
            {"picture-ops-levels", [&] { return imaging::autoLevels(picture); }, [&] { return vipsLevels(in); }},
            {"picture-ops-brighter", [&] { return imaging::brightness(picture, kBrighter); },
             [&] { return evaluated("vips_linear1", [&](VipsImage** out) { return vips_linear1(in, out, 1.0, brighterOffset, "uchar", TRUE, nullptr); }); }},
            {"picture-ops-soften", [&] { return imaging::soften(picture, kSoften); },
             [&] { return evaluated("vips_gaussblur", [&](VipsImage** out) { return vips_gaussblur(in, out, double(kSoften), "min_ampl", blurExtent, nullptr); }); }},
            {"picture-ops-sharpen", [&] { return imaging::sharpen(picture, kSharpen); },
             [&] { return evaluated("vips_sharpen", [&](VipsImage** out) { return vips_sharpen(in, out, "sigma", double(kSharpen), nullptr); }); }},
            {"picture-ops-turn", [&] { return imaging::rotate(picture, -90); },
             [&] { return evaluated("vips_rot90", [&](VipsImage** out) { return vips_rot90(in, out, nullptr); }); }},
            {"picture-ops-crop", [&] { return imaging::crop(picture, area); },
             [&] { return evaluated("vips_extract_area", [&](VipsImage** out) { return vips_extract_area(in, out, area.x(), area.y(), area.width(), area.height(), nullptr); }); }},
        };
        for (const Operation& operation : operations) {
            // Both sides must make a picture of the same size, or they are not doing the same work.
            const QImage ours = operation.tresko();
            const VipsPtr theirs = operation.reference();
            check(ours.size() == QSize(theirs->Xsize, theirs->Ysize), operation.name);
            const QString name = QString::fromLatin1(operation.name);
            if (name.endsWith(QLatin1String("brighter")) || name.endsWith(QLatin1String("turn")) || name.endsWith(QLatin1String("crop")))
                check(ours.pixel(ours.width() / 3, ours.height() / 3) == vipsPixel(theirs.get(), ours.width() / 3, ours.height() / 3),
                      operation.name);
            auto tresko = [&] {
                const auto start = Clock::now();
                const QImage result = operation.tresko();
                return secondsSince(start);
            };
            auto reference = [&] {
                const auto start = Clock::now();
                const VipsPtr result = operation.reference();
                return secondsSince(start);
            };
            report(operation.name, measure(name, tresko, reference), kGoal);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tresko-bench-picture-ops: %s\n", error.what());
        return 1;
    }
    vips_shutdown();
    return 0;
}
