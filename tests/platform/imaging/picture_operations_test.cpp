/*
 * Tests the picture operations on small synthetic pictures whose pixels are known in advance. The
 * operations covered are brightness, soften, sharpen, autoLevels, rotate, crop, resize, reduce and
 * the JPEG quality helpers. Each test checks sizes and chosen pixels, and the first also checks
 * that the argument is left untouched. One test sets the number of bands through BandThreads and
 * requires every banded result to equal the single-band one. It also requires the top rows of a
 * large picture to match the same strip worked on its own.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <functional>
#include <limits>
#include <vector>

#include "platform/imaging/picture.h"
#include "platform/imaging/picture_bands.h"
#include "platform/imaging/picture_operations.h"

using namespace tresko;
using namespace tresko::imaging;

namespace {

// The format defaults to RGB32, so pixel() gives back exactly the filled colour with alpha 255.
QImage filled(int width, int height, QColor colour, QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, format);
    image.fill(colour);
    return image;
}

// Left half one grey, right half another: an edge down the middle.
QImage edge(int dark, int light) {
    // 40 by 20 pixels: columns 0 to 19 are dark and columns 20 to 39 are light, the same on every
    // row.
    QImage image = filled(40, 20, QColor(dark, dark, dark));
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() / 2; x < image.width(); ++x) image.setPixel(x, y, qRgb(light, light, light));
    return image;
}

// Four corners of four colours on a black ground, to follow where a turn takes them.
const QRgb kTopLeft = qRgb(255, 0, 0), kTopRight = qRgb(0, 255, 0), kBottomLeft = qRgb(0, 0, 255),
           kBottomRight = qRgb(255, 255, 0);
// Each corner colour is unique, so the corners' new positions after a turn show the direction of
// the turn.
QImage corners(int width, int height) {
    QImage image = filled(width, height, Qt::black);
    image.setPixel(0, 0, kTopLeft);
    image.setPixel(width - 1, 0, kTopRight);
    image.setPixel(0, height - 1, kBottomLeft);
    image.setPixel(width - 1, height - 1, kBottomRight);
    return image;
}

// A picture with something different in every pixel and sharp edges, so that an
// operation that reads the wrong row or column shows it.
QImage busy(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // A fixed seed makes busy(w, h) give the same picture on every call. The tests rely on this
    // when they compare two separately built copies.
    quint32 state = 12345;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // A linear congruential step gives each pixel a fresh value; its top five bits (state
            // >> 27, 0 to 31) are added to red.
            state = state * 1664525u + 1013904223u;
            // Alternates 0 and 120 across blocks 37 wide and 23 high. For example, x 40, y 0 gives
            // 40/37 + 0 = 1, so a stripe of 120. Red therefore stays within 0 to 151.
            const int stripe = ((x / 37 + y / 23) % 2) * 120;
            // Green rises with x and blue with y, so a row or column read from the wrong place
            // changes those channels too.
            line[x] = qRgb(stripe + (state >> 27), (x * 255) / width, (y * 255) / height);
        }
    }
    return image;
}

int grey(const QImage& image, int x, int y) {
    // Reads red alone, which stands for the grey level only in pictures whose three channels are
    // equal, as edge() and the levelled greys are.
    return qRed(image.pixel(x, y));
}

// Restores the usual number of bands when a test ends, whatever it set.
struct BandThreads {
    // setBandThreads is a global setting; the destructor's reset keeps one test's choice from
    // leaking into the next.
    explicit BandThreads(int threads) { setBandThreads(threads); }
    ~BandThreads() { setBandThreads(0); }
};

}  // namespace

TEST(PictureOperations, GivesKnownPixels) {
    const QImage colour = filled(8, 6, QColor(100, 150, 200));
    const QImage translucent = filled(8, 6, QColor(100, 150, 200, 128), QImage::Format_ARGB32);
    const QImage flat = filled(30, 20, QColor(37, 140, 222));
    struct Case {
        const char* name;
        QImage picture;
        std::function<QImage(const QImage&)> operation;
        QRgb expected;  // at (3, 2)
    };
    // The brightness cases add a percentage of 255, rounded, and then clamp each channel. 10 adds
    // 26 (25.5), so 100, 150, 200 become 126, 176, 226. 30 adds 77, so 200 clamps at 255. -50
    // takes 128 (127.5), so 100 clamps at 0 and 150 gives 22.
    const std::vector<Case> cases = {
        {"brighter by ten percent", colour, [](const QImage& p) { return brightness(p, 10); }, qRgb(126, 176, 226)},
        {"darker by ten percent", colour, [](const QImage& p) { return brightness(p, -10); }, qRgb(74, 124, 174)},
        {"brightness clamped at white", colour, [](const QImage& p) { return brightness(p, 30); }, qRgb(177, 227, 255)},
        {"brightness clamped at black", colour, [](const QImage& p) { return brightness(p, -50); }, qRgb(0, 22, 72)},
        {"brightness beyond full scale", colour, [](const QImage& p) { return brightness(p, 1000); }, qRgb(255, 255, 255)},
        {"no brightness change", colour, [](const QImage& p) { return brightness(p, 0); }, qRgb(100, 150, 200)},
        {"brightness keeps alpha", translucent, [](const QImage& p) { return brightness(p, 10); }, qRgba(126, 176, 226, 128)},
        {"soften keeps a flat picture", flat, [](const QImage& p) { return soften(p, 3); }, qRgb(37, 140, 222)},
        {"sharpen keeps a flat picture", flat, [](const QImage& p) { return sharpen(p, 4); }, qRgb(37, 140, 222)},
        {"auto levels keeps a flat picture", flat, [](const QImage& p) { return autoLevels(p); }, qRgb(37, 140, 222)},
        {"no softening at zero", busy(8, 6), [](const QImage& p) { return soften(p, 0); }, busy(8, 6).pixel(3, 2)},
    };
    for (const Case& c : cases) {
        // copy() takes a deep copy, so an operation that wrote into its argument would show as a
        // difference at the last check.
        const QImage before = c.picture.copy();
        const QImage result = c.operation(c.picture);
        EXPECT_EQ(result.size(), c.picture.size()) << c.name;
        EXPECT_EQ(result.pixel(3, 2), c.expected) << c.name << ": got " << std::hex << result.pixel(3, 2);
        EXPECT_EQ(c.picture, before) << c.name << " changed its argument";
    }
}

TEST(PictureOperations, AutoLevelsStretchesEachChannelToFullRange) {
    // Red from 100 to 150 across the picture, blue from 20 to 40, green one value.
    QImage image(255, 4, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(100 + x / 5, 90, 20 + x * 20 / 254));
    const QImage result = autoLevels(image);
    int minRed = 255, maxRed = 0, minBlue = 255, maxBlue = 0, previousRed = -1;
    for (int x = 0; x < result.width(); ++x) {
        const QRgb p = result.pixel(x, 1);
        minRed = std::min(minRed, qRed(p));
        maxRed = std::max(maxRed, qRed(p));
        minBlue = std::min(minBlue, qBlue(p));
        maxBlue = std::max(maxBlue, qBlue(p));
        EXPECT_GE(qRed(p), previousRed) << "the order of the tones is kept at x " << x;
        previousRed = qRed(p);
        EXPECT_EQ(qGreen(p), 90) << "a channel of one value has nothing to stretch";
    }
    EXPECT_EQ(minRed, 0);
    EXPECT_EQ(maxRed, 255);
    EXPECT_EQ(minBlue, 0);
    EXPECT_EQ(maxBlue, 255);
    // At x 127, red is 125. Stretching 100 to 150 onto 0 to 255 gives 25·255/50 = 127.5, which the
    // expression rounds to 128.
    EXPECT_EQ(qRed(result.pixel(127, 0)), (2 * 255 * 25 + 50) / 100) << "the middle tone lands in the middle";
}

TEST(PictureOperations, AutoLevelsIgnoresTheRarestHalfPercent) {
    // 1000 pixels between 100 and 150, four stray ones at 0 and four at 255.
    QImage image(1008, 1, QImage::Format_RGB32);
    // x % 51 gives 0 to 50, so pixel 0 holds 100 and pixel 50 holds 150, the two ends that count.
    for (int x = 0; x < 1000; ++x) image.setPixel(x, 0, qRgb(100 + x % 51, 100 + x % 51, 100 + x % 51));
    for (int x = 1000; x < 1008; ++x) image.setPixel(x, 0, x < 1004 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    const QImage result = autoLevels(image);
    EXPECT_EQ(grey(result, 0, 0), 0) << "100 is the darkest value that counts";
    EXPECT_EQ(grey(result, 50, 0), 255) << "150 is the lightest value that counts";
}

TEST(PictureOperations, SoftenLowersAnEdgesContrastAndSharpenRaisesIt) {
    const QImage picture = edge(80, 170);
    // Columns 19 and 20 meet at the edge; row 10 lies away from the top and bottom.
    const int left = picture.width() / 2 - 1;
    const int right = left + 1;
    struct Case {
        const char* name;
        std::function<QImage(const QImage&, int)> operation;
        int sign;  // +1 when the contrast across the edge should rise
    };
    const std::vector<Case> cases = {{"soften", soften, -1}, {"sharpen", sharpen, +1}};
    for (const Case& c : cases) {
        const QImage weak = c.operation(picture, 1);
        const QImage strong = c.operation(picture, 2);
        // The difference across the edge is 90 before any change. Soften must shrink it and
        // sharpen must grow it, and strength 2 must move it further than strength 1.
        const int before = grey(picture, right, 10) - grey(picture, left, 10);
        const int afterWeak = grey(weak, right, 10) - grey(weak, left, 10);
        const int afterStrong = grey(strong, right, 10) - grey(strong, left, 10);
        EXPECT_GT(c.sign * (afterWeak - before), 0) << c.name;
        EXPECT_GT(c.sign * (afterStrong - afterWeak), 0) << c.name << ": a higher strength does more";
        EXPECT_EQ(grey(strong, 0, 10), 80) << c.name << " leaves what is far from the edge";
        EXPECT_EQ(grey(strong, picture.width() - 1, 10), 170) << c.name << " leaves what is far from the edge";
        // The edge is the same on every row, so the top row must match row 10 if borders are
        // handled like the inside.
        EXPECT_EQ(grey(strong, left, 0), grey(strong, left, 10)) << c.name << ": the top row is worked like the others";
    }
}

TEST(PictureOperations, SharpenKeepsEachSideOfAnEdgeOnItsOwnSide) {
    // The mask pushes the dark side below black and the light side above white: each must
    // stop at its end of the scale, never wrap round to the other.
    struct Case {
        int dark, light, strength;
    };
    // The cases run from a full-range edge to a mid-grey one and from weak to strong. At strength
    // 20 the overshoot is far beyond the scale, so any wrap-around would show.
    const std::vector<Case> cases = {{0, 255, 1}, {0, 255, 4}, {0, 255, 20}, {30, 220, 20}, {80, 170, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dark << " to " << c.light << ", strength " << c.strength);
        const QImage picture = edge(c.dark, c.light);
        const QImage sharpened = sharpen(picture, c.strength);
        const int middle = picture.width() / 2;
        for (int x = 0; x < picture.width(); ++x) {
            const int value = grey(sharpened, x, 10);
            if (x < middle) {
                EXPECT_LE(value, c.dark) << "the dark side at " << x;
            } else {
                EXPECT_GE(value, c.light) << "the light side at " << x;
            }
        }
        if (c.dark == 0) {
            // With a black dark side, the pixel next to the edge must land exactly on 0, not above
            // it.
            EXPECT_EQ(grey(sharpened, middle - 1, 10), 0);
        }
    }
}

TEST(PictureOperations, RotatesByQuarterTurns) {
    // Five by three, so a quarter turn visibly swaps width and height.
    const QImage picture = corners(5, 3);
    struct Case {
        int degrees;
        QSize size;
        QRgb topLeft, topRight, bottomLeft, bottomRight;
    };
    // Positive turns counter-clockwise: the top-right corner comes to the top left.
    const std::vector<Case> cases = {
        {90, {3, 5}, kTopRight, kBottomRight, kTopLeft, kBottomLeft},
        {-90, {3, 5}, kBottomLeft, kTopLeft, kBottomRight, kTopRight},
        {270, {3, 5}, kBottomLeft, kTopLeft, kBottomRight, kTopRight},
        {450, {3, 5}, kTopRight, kBottomRight, kTopLeft, kBottomLeft},
        {180, {5, 3}, kBottomRight, kBottomLeft, kTopRight, kTopLeft},
        {-180, {5, 3}, kBottomRight, kBottomLeft, kTopRight, kTopLeft},
        {0, {5, 3}, kTopLeft, kTopRight, kBottomLeft, kBottomRight},
        {360, {5, 3}, kTopLeft, kTopRight, kBottomLeft, kBottomRight},
    };
    for (const Case& c : cases) {
        const QImage turned = rotate(picture, c.degrees);
        ASSERT_EQ(turned.size(), c.size) << c.degrees;
        const int w = turned.width() - 1, h = turned.height() - 1;
        EXPECT_EQ(turned.pixel(0, 0), c.topLeft) << c.degrees;
        EXPECT_EQ(turned.pixel(w, 0), c.topRight) << c.degrees;
        EXPECT_EQ(turned.pixel(0, h), c.bottomLeft) << c.degrees;
        EXPECT_EQ(turned.pixel(w, h), c.bottomRight) << c.degrees;
    }
    // A non-square, busy picture, so a turn that misplaced any row or column would fail to come
    // back exactly.
    EXPECT_EQ(rotate(rotate(busy(7, 4), 90), -90), busy(7, 4)) << "a turn and its opposite give the picture back";
}

TEST(PictureOperations, CropsToThePicture) {
    const QImage picture = busy(20, 10);
    struct Case {
        const char* name;
        QRect area;
        QRect kept;  // empty when nothing is left
    };
    // most is INT_MAX; the cases below put rectangle edges where adding width to x would overflow
    // an int.
    const int most = std::numeric_limits<int>::max();
    const std::vector<Case> cases = {
        {"inside", {3, 2, 5, 4}, {3, 2, 5, 4}},
        {"the whole picture", {0, 0, 20, 10}, {0, 0, 20, 10}},
        {"over the right and bottom edges", {15, 8, 10, 10}, {15, 8, 5, 2}},
        {"over the left and top edges", {-5, -3, 8, 5}, {0, 0, 3, 2}},
        {"around the picture", {-100, -100, 1000, 1000}, {0, 0, 20, 10}},
        {"past the right edge", {20, 0, 5, 5}, {}},
        {"above the picture", {0, -10, 5, 10}, {}},
        {"no width", {3, 3, 0, 4}, {}},
        {"a negative height", {3, 3, 4, -2}, {}},
        {"far out, where sums would wrap in 32 bits", {QPoint(most - 5, most - 5), QPoint(most, most)}, {}},
        {"from far left over the picture", {-most, 1, most, 3}, {}},
        {"from far left into the picture", {-most + 4, 1, most, 3}, {0, 1, 4, 3}},
        {"wider and higher than an int counts", {QPoint(-most, -most), QPoint(most, most)}, {0, 0, 20, 10}},
        {"from the left edge to far right", {QPoint(0, 2), QPoint(most, 4)}, {0, 2, 20, 3}},
    };
    for (const Case& c : cases) {
        const QImage cropped = crop(picture, c.area);
        if (c.kept.isEmpty()) {
            EXPECT_TRUE(cropped.isNull()) << c.name;
            continue;
        }
        // Qt's own copy of the expected area is the reference for the cropped result.
        EXPECT_EQ(cropped, picture.copy(c.kept)) << c.name;
    }
    // A null picture gives a null result for any area.
    EXPECT_TRUE(crop(QImage(), {0, 0, 5, 5}).isNull());
}

TEST(PictureOperations, LargePicturesGiveWhatOneBandGives) {
    // Over the banding threshold, with a height that does not split evenly.
    const QImage picture = busy(1201, 997);
    ASSERT_GT(qint64(picture.width()) * picture.height(), kBandedPixels);
    struct Case {
        const char* name;
        std::function<QImage(const QImage&)> operation;
    };
    const std::vector<Case> cases = {
        {"auto levels", [](const QImage& p) { return autoLevels(p); }},
        {"brightness", [](const QImage& p) { return brightness(p, 10); }},
        {"soften", [](const QImage& p) { return soften(p, 2); }},
        {"sharpen", [](const QImage& p) { return sharpen(p, 1); }},
        {"quarter turn left", [](const QImage& p) { return rotate(p, 90); }},
        {"quarter turn right", [](const QImage& p) { return rotate(p, -90); }},
        {"half turn", [](const QImage& p) { return rotate(p, 180); }},
        {"crop", [](const QImage& p) { return crop(p, {13, 7, 1100, 980}); }},
    };
    for (const Case& c : cases) {
        QImage oneBand;
        {
            const BandThreads threads(1);
            oneBand = c.operation(picture);
        }
        // Thread counts of 3 and 8, then 0 for the usual count, must all reproduce the single-band
        // result.
        for (int threads : {3, 8, 0}) {
            const BandThreads chosen(threads);
            EXPECT_EQ(c.operation(picture), oneBand) << c.name << " in bands for " << threads << " threads";
        }
    }
    // The bands must also be right, not only alike: compare with the small-picture path.
    const QImage strip = picture.copy(0, 0, 1201, 40);
    // A left turn puts the top rows in the left columns: the first 40 columns of the turned
    // picture must equal the turned strip.
    EXPECT_EQ(rotate(picture, 90).copy(0, 0, 40, 1201), rotate(strip, 90)) << "the left turn of the top rows";
    EXPECT_EQ(brightness(picture, -10).copy(0, 0, 1201, 40), brightness(strip, -10));
}

TEST(PictureOperations, WorksOnGreyAndIndexedPictures) {
    QImage greyPicture(6, 4, QImage::Format_Grayscale8);
    greyPicture.fill(100);
    // Both pictures are 100 everywhere except a 30 at the top-left corner; the indexed one gets
    // these greys through its colour table.
    greyPicture.setPixel(0, 0, qRgb(30, 30, 30));
    QImage indexed(6, 4, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(100, 100, 100), qRgb(30, 30, 30)});
    indexed.fill(0);
    indexed.setPixel(0, 0, 1);
    for (const QImage& picture : {greyPicture, indexed}) {
        const char* name = picture.format() == QImage::Format_Indexed8 ? "indexed" : "grey";
        // 100 plus 26 is 126, the same shift as for colour pictures.
        EXPECT_EQ(brightness(picture, 10).pixel(3, 2), qRgb(126, 126, 126)) << name;
        const QImage turned = rotate(picture, 90);
        EXPECT_EQ(turned.size(), QSize(4, 6)) << name;
        // A left turn sends the top-left corner to the bottom left, which is (0, 5) in the 4 by 6
        // result.
        EXPECT_EQ(turned.pixel(0, 5), qRgb(30, 30, 30)) << name;
        EXPECT_EQ(crop(picture, {0, 0, 2, 2}).pixel(0, 0), qRgb(30, 30, 30)) << name;
        // The far corner lies away from the single dark pixel, so softening leaves it at 100.
        EXPECT_EQ(soften(picture, 1).pixel(5, 3), qRgb(100, 100, 100)) << name;
        const QImage levelled = autoLevels(picture);
        // Only the values 30 and 100 occur, so levelling stretches them to 0 and 255.
        EXPECT_EQ(levelled.pixel(0, 0), qRgb(0, 0, 0)) << name;
        EXPECT_EQ(levelled.pixel(3, 2), qRgb(255, 255, 255)) << name;
    }
}

TEST(PictureOperations, ResizesSmoothly) {
    // Halving the edge keeps the outermost columns pure, at 0 and 200.
    const QImage half = resize(edge(0, 200), {20, 10});
    EXPECT_EQ(half.size(), QSize(20, 10));
    EXPECT_EQ(grey(half, 0, 5), 0);
    EXPECT_EQ(grey(half, 19, 5), 200);
    // A zero width, or a null picture, gives a null result.
    EXPECT_TRUE(resize(edge(0, 200), {0, 10}).isNull());
    EXPECT_TRUE(resize(QImage(), {10, 10}).isNull());
}

TEST(PictureOperations, JpegQualityFollowsTheLargerFactor) {
    struct Case {
        int luminance, chrominance, factor;
    };
    // Each pair must give the quality of its larger factor: (5, 10) is the same as 10, and (15, 0)
    // is the same as 15.
    for (const Case& c : std::vector<Case>{{0, 0, 0}, {15, 15, 15}, {5, 10, 10}, {15, 0, 15}})
        EXPECT_EQ(jpegQualityForFactors(c.luminance, c.chrominance), jpegQualityForFactor(c.factor))
            << c.luminance << ", " << c.chrominance;
}

TEST(PictureOperations, ReduceAveragesWithoutAWholeCopyAndMatchesSmoothScaling) {
    struct Case {
        const char* name;
        QImage::Format format;
        QSize from;
        QSize to;
    };
    // The 401 by 299 source does not divide evenly by 73 by 54, so the last blocks are partial.
    // The 100 by 80 source is reduced only slightly.
    const std::vector<Case> cases = {
        {"three bytes, blocks fit", QImage::Format_RGB888, {400, 300}, {73, 55}},
        {"three bytes, partial blocks", QImage::Format_RGB888, {401, 299}, {73, 54}},
        {"four bytes", QImage::Format_RGB32, {640, 200}, {73, 23}},
        {"a small reduction", QImage::Format_RGB888, {100, 80}, {73, 58}},
        {"gray, left to smooth scaling", QImage::Format_Grayscale8, {400, 300}, {73, 55}},
    };
    for (const Case& c : cases) {
        QImage picture(c.from, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb((x * 255) / c.from.width(), (y * 255) / c.from.height(), 90));
        // Converting to the case's format also turns the gray case's colour gradient into grey
        // levels.
        picture = picture.convertToFormat(c.format);
        const QImage reduced = imaging::reduce(picture, c.to);
        ASSERT_EQ(reduced.size(), c.to) << c.name;
        const QImage smooth = picture.scaled(c.to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // A smooth gradient reduces alike either way, to within a few levels.
        int worst = 0;
        for (int y = 0; y < c.to.height(); ++y)
            for (int x = 0; x < c.to.width(); ++x) {
                const QRgb a = reduced.pixel(x, y), b = smooth.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            }
        // Up to six levels of difference in any channel are allowed between reduce() and Qt's
        // smooth scaling.
        EXPECT_LE(worst, 6) << c.name;
    }
    // A null picture gives a null result.
    EXPECT_TRUE(imaging::reduce(QImage(), {10, 10}).isNull());
}
