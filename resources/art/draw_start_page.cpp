// Draws the pictures of Tresko's start page.
//
//   StartBackground.jpg  1600 x 1000  the page's background, stretched to fill the page
//   StartPanel.png        500 x 420   the central album page with its five buttons
//   Build_Lit.png, Search_Lit.png, View_Lit.png, Export_Lit.png, Exit_Lit.png
//                                     the buttons' lit faces, each exactly its button's size
//   HoverBackdrop.png     233 x 194   the card behind the hover text
//
// Usage:  draw_start_page OUT_DIR [PREVIEW_DIR]
//
// Run with QT_QPA_PLATFORM=offscreen. Everything is drawn from fixed seeds, so a run
// gives the same pictures every time. With PREVIEW_DIR the program also writes
// PNG previews of the whole page (panel on background, one button lit, hover card).
//
// The buttons are drawn once in their normal look on the panel and once lit on a copy
// of the same piece of panel, by the same routine, so a lit face pasted over its
// rectangle covers the normal button exactly.

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kPanelW = 500;
constexpr int kPanelH = 420;
constexpr int kBackW = 1600;
constexpr int kBackH = 1000;

enum class Icon { None, Build, Search, View };

struct Button {
    const char* word;
    const char* litFile;
    QRect rect;
    bool large;
    Icon icon;
};

// Button rectangles on the panel, in pixels.
const Button kButtons[] = {
    {"Build", "Build_Lit.png", QRect(34, 146, 121, 60), true, Icon::Build},
    {"Search", "Search_Lit.png", QRect(46, 267, 130, 60), true, Icon::Search},
    {"View", "View_Lit.png", QRect(143, 339, 128, 60), true, Icon::View},
    {"Export", "Export_Lit.png", QRect(388, 104, 80, 28), false, Icon::None},
    {"Exit", "Exit_Lit.png", QRect(425, 153, 59, 28), false, Icon::None},
};

// Where the hover card and its text sit on the panel.
const QRect kBackdropRect(149, 122, 233, 194);
const QRect kHoverTextRect(180, 165, 180, 116);

// The version caption: white bold italic text, right-aligned in this box at the panel's
// lower left; a dark plate is drawn under its text.
const QRect kVersionRect(8, 392, 80, 22);

const char* const kSerif = "Liberation Serif";
const char* const kSans = "Liberation Sans";

QFont makeFont(const char* family, int pixels, bool bold, bool italic)
{
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QImage blank(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

int clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// One pass of a separable box blur over premultiplied ARGB, radius r.
void boxBlurPass(QImage& img, int r)
{
    const int w = img.width();
    const int h = img.height();
    const int span = 2 * r + 1;
    std::vector<QRgb> line(std::max(w, h));
    // Rows.
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        std::copy(row, row + w, line.begin());
        int sa = 0, sr = 0, sg = 0, sb = 0;
        for (int i = -r; i <= r; ++i) {
            const QRgb p = line[std::clamp(i, 0, w - 1)];
            sa += qAlpha(p); sr += qRed(p); sg += qGreen(p); sb += qBlue(p);
        }
        for (int x = 0; x < w; ++x) {
            row[x] = qRgba(sr / span, sg / span, sb / span, sa / span);
            const QRgb out = line[std::clamp(x - r, 0, w - 1)];
            const QRgb in = line[std::clamp(x + r + 1, 0, w - 1)];
            sa += qAlpha(in) - qAlpha(out); sr += qRed(in) - qRed(out);
            sg += qGreen(in) - qGreen(out); sb += qBlue(in) - qBlue(out);
        }
    }
    // Columns.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y)
            line[y] = reinterpret_cast<const QRgb*>(img.constScanLine(y))[x];
        int sa = 0, sr = 0, sg = 0, sb = 0;
        for (int i = -r; i <= r; ++i) {
            const QRgb p = line[std::clamp(i, 0, h - 1)];
            sa += qAlpha(p); sr += qRed(p); sg += qGreen(p); sb += qBlue(p);
        }
        for (int y = 0; y < h; ++y) {
            reinterpret_cast<QRgb*>(img.scanLine(y))[x] = qRgba(sr / span, sg / span, sb / span, sa / span);
            const QRgb out = line[std::clamp(y - r, 0, h - 1)];
            const QRgb in = line[std::clamp(y + r + 1, 0, h - 1)];
            sa += qAlpha(in) - qAlpha(out); sr += qRed(in) - qRed(out);
            sg += qGreen(in) - qGreen(out); sb += qBlue(in) - qBlue(out);
        }
    }
}

// Three box passes come close to a gaussian blur.
void blur(QImage& img, int r)
{
    if (r <= 0)
        return;
    for (int i = 0; i < 3; ++i)
        boxBlurPass(img, r);
}

// A blurred silhouette of a shape, offset, for drop shadows.
QImage softShadow(QSize size, const QPainterPath& shape, const QColor& colour, QPointF offset, int radius)
{
    QImage shadow = blank(size.width(), size.height());
    {
        QPainter sp(&shadow);
        sp.setRenderHint(QPainter::Antialiasing);
        sp.setPen(Qt::NoPen);
        sp.setBrush(colour);
        sp.translate(offset);
        sp.drawPath(shape);
    }
    blur(shadow, radius);
    return shadow;
}

// Fades a picture out towards its own border, over `width` pixels, so that whatever it
// holds ends softly inside it (a lit face must meet the panel without a seam).
void fadeEdges(QImage& img, double width)
{
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const double d = std::min({x + 0.5, y + 0.5, img.width() - x - 0.5, img.height() - y - 0.5});
            double t = std::clamp((d - 0.5) / width, 0.0, 1.0);
            t = t * t * (3 - 2 * t);
            const QRgb p = row[x];
            row[x] = qRgba(int(qRed(p) * t), int(qGreen(p) * t), int(qBlue(p) * t), int(qAlpha(p) * t));
        }
    }
}

// Adds film-grain-like noise to every opaque pixel inside `area`, scaled by alpha.
void addGrain(QImage& img, const QRect& area, int amount, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(-amount, amount);
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = row[x];
            const int a = qAlpha(p);
            const int n = d(rng) * a / 255;
            if (a == 0)
                continue;
            row[x] = qRgba(std::min(a, clamp255(qRed(p) + n)), std::min(a, clamp255(qGreen(p) + n)),
                           std::min(a, clamp255(qBlue(p) + n)), a);
        }
    }
}

bool save(const QImage& img, const QString& path, const char* format, int quality = -1)
{
    if (!img.save(path, format, quality)) {
        std::fprintf(stderr, "draw_start_page: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("wrote %s (%dx%d)\n", qPrintable(path), img.width(), img.height());
    return true;
}

// ---------------------------------------------------------------------------
// Background
// ---------------------------------------------------------------------------

// A snapshot print: white border (wider at the bottom, like an instant print) around a
// small drawn scene, seen through soft focus.
void drawSnapshot(QPainter& p, const QPointF& centre, double width, double angle, int tone, std::mt19937& rng)
{
    const double h = width * 1.18;
    const double border = width * 0.06;
    const double chin = width * 0.2;
    p.save();
    p.translate(centre);
    p.rotate(angle);
    const QRectF frame(-width / 2, -h / 2, width, h);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 244, 226));
    p.drawRect(frame);
    const QRectF pic(frame.left() + border, frame.top() + border, width - 2 * border, h - border - chin);
    // The picture: a warm sky over two hills and a low sun, different for each print.
    std::uniform_real_distribution<double> u(0.0, 1.0);
    static const QColor skies[][2] = {
        {QColor(238, 190, 140), QColor(250, 226, 190)},
        {QColor(160, 180, 190), QColor(230, 214, 190)},
        {QColor(200, 150, 130), QColor(244, 208, 170)},
        {QColor(150, 160, 150), QColor(224, 212, 180)},
    };
    const QColor* sky = skies[tone % 4];
    QLinearGradient sg(pic.topLeft(), pic.bottomLeft());
    sg.setColorAt(0, sky[0]);
    sg.setColorAt(1, sky[1]);
    p.setBrush(sg);
    p.drawRect(pic);
    p.save();
    p.setClipRect(pic);
    p.setBrush(QColor(255, 236, 200, 200));
    const double sunR = pic.width() * (0.08 + 0.06 * u(rng));
    p.drawEllipse(QPointF(pic.left() + pic.width() * (0.25 + 0.5 * u(rng)), pic.top() + pic.height() * 0.45), sunR, sunR);
    QPainterPath hills;
    hills.moveTo(pic.left(), pic.bottom());
    hills.lineTo(pic.left(), pic.top() + pic.height() * (0.6 + 0.1 * u(rng)));
    hills.cubicTo(pic.left() + pic.width() * 0.3, pic.top() + pic.height() * 0.45,
                  pic.left() + pic.width() * 0.55, pic.top() + pic.height() * 0.75,
                  pic.right(), pic.top() + pic.height() * (0.55 + 0.1 * u(rng)));
    hills.lineTo(pic.right(), pic.bottom());
    hills.closeSubpath();
    p.setBrush(QColor(120, 96, 70));
    p.drawPath(hills);
    QPainterPath near;
    near.moveTo(pic.left(), pic.bottom());
    near.lineTo(pic.left(), pic.top() + pic.height() * 0.85);
    near.cubicTo(pic.left() + pic.width() * 0.4, pic.top() + pic.height() * 0.7,
                 pic.left() + pic.width() * 0.7, pic.top() + pic.height() * 0.95,
                 pic.right(), pic.top() + pic.height() * 0.8);
    near.lineTo(pic.right(), pic.bottom());
    near.closeSubpath();
    p.setBrush(QColor(86, 70, 52));
    p.drawPath(near);
    p.restore();
    p.restore();
}

// A strip of film: dark base, sprocket holes along both edges, pale frames between.
void drawFilmStrip(QPainter& p, const QPointF& start, double angle, double length, double width)
{
    p.save();
    p.translate(start);
    p.rotate(angle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 20, 16));
    p.drawRect(QRectF(0, -width / 2, length, width));
    const double hole = width * 0.09;
    const double step = hole * 2.2;
    p.setBrush(QColor(236, 214, 180));
    for (double x = step / 2; x + hole < length; x += step) {
        p.drawRoundedRect(QRectF(x, -width / 2 + hole * 0.7, hole, hole * 1.3), hole * 0.25, hole * 0.25);
        p.drawRoundedRect(QRectF(x, width / 2 - hole * 2.0, hole, hole * 1.3), hole * 0.25, hole * 0.25);
    }
    const double fh = width * 0.62;
    const double fw = fh * 1.45;
    p.setBrush(QColor(150, 112, 80));
    for (double x = width * 0.2; x + fw < length; x += fw + width * 0.12)
        p.drawRect(QRectF(x, -fh / 2, fw, fh));
    p.restore();
}

QImage drawBackground()
{
    QImage img(kBackW, kBackH, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // Warm base: sepia brown with a soft light from the upper middle.
        QLinearGradient base(0, 0, kBackW * 0.3, kBackH);
        base.setColorAt(0.0, QColor(112, 88, 70));
        base.setColorAt(0.5, QColor(92, 70, 56));
        base.setColorAt(1.0, QColor(62, 46, 38));
        p.fillRect(img.rect(), base);
        QRadialGradient light(kBackW * 0.5, kBackH * 0.38, kBackW * 0.55);
        light.setColorAt(0.0, QColor(232, 186, 130, 95));
        light.setColorAt(0.6, QColor(210, 160, 110, 30));
        light.setColorAt(1.0, QColor(210, 160, 110, 0));
        p.fillRect(img.rect(), light);
    }

    // Out-of-focus prints and film, in two depths: far (very soft) and nearer (softer).
    std::mt19937 rng(20240531u);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int layer = 0; layer < 2; ++layer) {
        QImage l = blank(kBackW, kBackH);
        {
            QPainter p(&l);
            p.setRenderHint(QPainter::Antialiasing);
            const int count = layer == 0 ? 16 : 11;
            for (int i = 0; i < count; ++i) {
                // Spread the prints over a jittered grid so they never clump.
                const int cols = 4;
                const int cx = i % cols;
                const int cy = i / cols;
                const int rows = (count + cols - 1) / cols;
                const double x = (cx + 0.15 + 0.7 * u(rng)) * kBackW / cols;
                const double y = (cy + 0.15 + 0.7 * u(rng)) * kBackH / rows;
                const double w = layer == 0 ? 150 + 90 * u(rng) : 190 + 90 * u(rng);
                const double angle = -24 + 48 * u(rng);
                drawSnapshot(p, QPointF(x, y), w, angle, static_cast<int>(u(rng) * 4), rng);
            }
            if (layer == 0) {
                drawFilmStrip(p, QPointF(-80, 300), -14, 900, 120);
                drawFilmStrip(p, QPointF(980, 1080), -24, 800, 110);
            } else {
                drawFilmStrip(p, QPointF(1050, -60), 28, 700, 140);
            }
        }
        blur(l, layer == 0 ? 9 : 4);
        QPainter p(&img);
        p.setOpacity(layer == 0 ? 0.14 : 0.18);
        p.drawImage(0, 0, l);
    }

    // Soft light spots, like sun through a window.
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 22; ++i) {
            const QPointF c(u(rng) * kBackW, u(rng) * kBackH);
            const double r = 30 + 90 * u(rng);
            QRadialGradient g(c, r);
            const int a = 14 + static_cast<int>(20 * u(rng));
            g.setColorAt(0.0, QColor(255, 220, 170, a));
            g.setColorAt(0.7, QColor(255, 220, 170, a / 2));
            g.setColorAt(1.0, QColor(255, 220, 170, 0));
            p.setBrush(g);
            p.drawEllipse(c, r, r);
        }
        // Vignette: darker towards the edges.
        QRadialGradient v(kBackW / 2.0, kBackH / 2.0, kBackW * 0.62);
        v.setColorAt(0.0, QColor(0, 0, 0, 0));
        v.setColorAt(0.65, QColor(20, 10, 5, 30));
        v.setColorAt(1.0, QColor(20, 10, 5, 120));
        p.fillRect(img.rect(), v);
    }
    addGrain(img, img.rect(), 4, 7u);
    return img.convertToFormat(QImage::Format_RGB32);
}

// ---------------------------------------------------------------------------
// Panel
// ---------------------------------------------------------------------------

// Leather: a brown gradient with fine mottling.
void fillLeather(QPainter& p, const QPainterPath& shape, const QRectF& bounds, unsigned seed)
{
    QLinearGradient g(bounds.topLeft(), bounds.bottomRight());
    g.setColorAt(0.0, QColor(104, 62, 44));
    g.setColorAt(1.0, QColor(66, 38, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(shape);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    p.save();
    p.setClipPath(shape);
    for (int i = 0; i < 260; ++i) {
        const QPointF c(bounds.left() + u(rng) * bounds.width(), bounds.top() + u(rng) * bounds.height());
        const double r = 0.6 + 2.2 * u(rng);
        p.setBrush(u(rng) < 0.5 ? QColor(30, 14, 8, 26) : QColor(255, 220, 190, 14));
        p.drawEllipse(c, r, r * (0.6 + 0.4 * u(rng)));
    }
    p.restore();
}

// Corner piece of leather, as on a bound album; `corner` 0..3 = TL, TR, BR, BL.
void drawLeatherCorner(QImage& img, int corner, int leg, unsigned seed)
{
    const int w = img.width();
    const int h = img.height();
    QPolygonF tri;
    QPointF a, b, c; // c is the panel corner, a and b the ends of the diagonal edge
    switch (corner) {
    case 0: c = {0, 0}; a = {double(leg), 0}; b = {0, double(leg)}; break;
    case 1: c = {double(w), 0}; a = {double(w - leg), 0}; b = {double(w), double(leg)}; break;
    case 2: c = {double(w), double(h)}; a = {double(w), double(h - leg)}; b = {double(w - leg), double(h)}; break;
    default: c = {0, double(h)}; a = {0, double(h - leg)}; b = {double(leg), double(h)}; break;
    }
    tri << c << a << b;
    QPainterPath shape;
    shape.addPolygon(tri);
    shape.closeSubpath();

    // Shadow the leather casts on the cloth along its edge.
    const QImage shadow = softShadow(QSize(w, h), shape, QColor(40, 25, 15, 150),
                                     QPointF(corner == 0 || corner == 3 ? 1.5 : -1.5, corner < 2 ? 1.5 : -1.5), 2);

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(0, 0, shadow);
    fillLeather(p, shape, shape.boundingRect(), seed);

    // Inward direction across the diagonal (towards the panel corner).
    const QPointF mid = (a + b) / 2.0;
    QPointF in = c - mid;
    in /= std::hypot(in.x(), in.y());
    // A highlight on the folded edge, a gold tooled line and a row of stitches inside it.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 226, 190, 70), 1.2));
    p.drawLine(a + in * 1.2, b + in * 1.2);
    p.setPen(QPen(QColor(206, 168, 98, 190), 1.0));
    const double t1 = 7.0;
    const double cut1 = t1 * std::sqrt(2.0);
    QPointF da = c - a, db = c - b;
    da /= std::hypot(da.x(), da.y());
    db /= std::hypot(db.x(), db.y());
    p.drawLine(a + in * t1 + da * cut1, b + in * t1 + db * cut1);
    QPen stitch(QColor(232, 204, 160, 150), 1.0);
    stitch.setDashPattern({3.0, 2.5});
    p.setPen(stitch);
    const double t2 = 12.0;
    const double cut2 = t2 * std::sqrt(2.0);
    p.drawLine(a + in * t2 + da * cut2, b + in * t2 + db * cut2);
}

// Linen-like cloth around the base grey of 224.
void drawCloth(QImage& img)
{
    std::mt19937 rng(1234u);
    std::uniform_int_distribution<int> fine(-3, 3);
    std::uniform_int_distribution<int> thread(-2, 2);
    std::vector<int> rowOff(img.height()), colOff(img.width());
    for (int& v : rowOff) v = thread(rng);
    for (int& v : colOff) v = thread(rng);
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int v = 224 + rowOff[y] + colOff[x] + fine(rng);
            row[x] = qRgb(clamp255(v + 1), clamp255(v), clamp255(v - 2));
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Light falls from the top; the page darkens a little towards its edges.
    QRadialGradient g(kPanelW * 0.5, kPanelH * 0.3, kPanelW * 0.75);
    g.setColorAt(0.0, QColor(255, 255, 255, 26));
    g.setColorAt(0.55, QColor(255, 255, 255, 0));
    g.setColorAt(1.0, QColor(60, 40, 20, 40));
    p.fillRect(img.rect(), g);
}

void drawPanelFrame(QImage& img)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Pressed double rule around the page.
    const auto rule = [&](double inset, int alpha) {
        const QRectF r(inset + 0.5, inset + 0.5, kPanelW - 2 * inset - 1, kPanelH - 2 * inset - 1);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, alpha + 40), 1.0));
        p.drawRect(r.translated(1, 1));
        p.setPen(QPen(QColor(120, 104, 90, alpha), 1.0));
        p.drawRect(r);
    };
    rule(14, 120);
    rule(18, 70);
    // The page's own edge: a light inner line and a darker outer one.
    p.setPen(QPen(QColor(90, 70, 56, 200), 1.0));
    p.drawRect(QRectF(0.5, 0.5, kPanelW - 1, kPanelH - 1));
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.0));
    p.drawRect(QRectF(1.5, 1.5, kPanelW - 3, kPanelH - 3));
}

// Text pressed into the cloth: a light edge below, the ink above.
void drawPressedText(QPainter& p, const QRectF& box, int flags, const QString& text, const QColor& ink, double lift = 1.0)
{
    p.setPen(QColor(255, 255, 255, 150));
    p.drawText(box.translated(0, lift), flags, text);
    p.setPen(ink);
    p.drawText(box, flags, text);
}

void drawTitle(QImage& img)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor ink(78, 50, 36);
    p.setFont(makeFont(kSerif, 54, true, true));
    drawPressedText(p, QRectF(0, 14, kPanelW, 64), Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Tresko"), ink);

    // Subtitle in spaced capitals between two short rules with diamonds.
    QFont sub = makeFont(kSans, 10, true, false);
    sub.setLetterSpacing(QFont::AbsoluteSpacing, 3.0);
    p.setFont(sub);
    const QString subtitle = QStringLiteral("FAMILY PHOTO ALBUM");
    const QFontMetricsF fm(sub);
    const double tw = fm.horizontalAdvance(subtitle) - 3.0;
    const double y = 92;
    drawPressedText(p, QRectF(0, y - 8, kPanelW, 14), Qt::AlignHCenter | Qt::AlignVCenter, subtitle, QColor(116, 96, 80));
    const QColor line(140, 116, 96, 200);
    const double gap = 12;
    const double len = 46;
    for (int side = -1; side <= 1; side += 2) {
        const double x0 = kPanelW / 2.0 + side * (tw / 2 + gap);
        const double x1 = x0 + side * len;
        p.setPen(QPen(QColor(255, 255, 255, 120), 1.0));
        p.drawLine(QPointF(x0, y + 0.5 + 1), QPointF(x1, y + 0.5 + 1));
        p.setPen(QPen(line, 1.0));
        p.drawLine(QPointF(x0, y + 0.5), QPointF(x1, y + 0.5));
        // Small diamond at the outer end.
        QPolygonF d;
        const double dx = x1 + side * 4;
        d << QPointF(dx - 3.5, y + 0.5) << QPointF(dx, y - 3) << QPointF(dx + 3.5, y + 0.5) << QPointF(dx, y + 4);
        p.setPen(Qt::NoPen);
        p.setBrush(line);
        p.drawPolygon(d);
    }
}

// A small mounted print held by four black paper photo corners.
void drawMountedPrint(QImage& img, const QPointF& centre, double w, double h, double angle, int tone, unsigned seed)
{
    QImage layer = blank(img.width(), img.height());
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(centre);
        p.rotate(angle);
        const QRectF frame(-w / 2, -h / 2, w, h);
        // Shadow.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(50, 35, 25, 120));
        p.drawRect(frame.translated(1.2, 1.8));
    }
    blur(layer, 2);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(centre);
        p.rotate(angle);
        const QRectF frame(-w / 2, -h / 2, w, h);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 246, 236));
        p.drawRect(frame);
        const double b = 4;
        const QRectF pic = frame.adjusted(b, b, -b, -b);
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> u(0.0, 1.0);
        static const QColor skies[][2] = {
            {QColor(140, 176, 204), QColor(226, 222, 200)},
            {QColor(226, 160, 110), QColor(248, 218, 170)},
        };
        QLinearGradient sg(pic.topLeft(), pic.bottomLeft());
        sg.setColorAt(0, skies[tone % 2][0]);
        sg.setColorAt(1, skies[tone % 2][1]);
        p.setBrush(sg);
        p.drawRect(pic);
        p.save();
        p.setClipRect(pic);
        p.setBrush(QColor(255, 244, 214, 230));
        p.drawEllipse(QPointF(pic.left() + pic.width() * 0.7, pic.top() + pic.height() * 0.32), pic.width() * 0.09, pic.width() * 0.09);
        QPainterPath hill;
        hill.moveTo(pic.bottomLeft());
        hill.lineTo(pic.left(), pic.top() + pic.height() * 0.62);
        hill.cubicTo(pic.left() + pic.width() * 0.35, pic.top() + pic.height() * (0.38 + 0.1 * u(rng)),
                     pic.left() + pic.width() * 0.6, pic.top() + pic.height() * 0.8, pic.right(),
                     pic.top() + pic.height() * 0.58);
        hill.lineTo(pic.bottomRight());
        hill.closeSubpath();
        p.setBrush(tone % 2 ? QColor(150, 110, 74) : QColor(112, 132, 96));
        p.drawPath(hill);
        QPainterPath near;
        near.moveTo(pic.bottomLeft());
        near.lineTo(pic.left(), pic.top() + pic.height() * 0.86);
        near.cubicTo(pic.left() + pic.width() * 0.5, pic.top() + pic.height() * 0.7, pic.left() + pic.width() * 0.7,
                     pic.top() + pic.height() * 0.95, pic.right(), pic.top() + pic.height() * 0.82);
        near.lineTo(pic.bottomRight());
        near.closeSubpath();
        p.setBrush(tone % 2 ? QColor(108, 78, 54) : QColor(80, 100, 70));
        p.drawPath(near);
        p.restore();
        // Four photo corners.
        const double c = std::min(w, h) * 0.22;
        p.setBrush(QColor(48, 34, 26));
        for (int k = 0; k < 4; ++k) {
            p.save();
            p.rotate(90.0 * k);
            const double ww = (k % 2 == 0) ? w : h;
            const double hh = (k % 2 == 0) ? h : w;
            const QPointF tl(-ww / 2 - 1.5, -hh / 2 - 1.5);
            QPolygonF t;
            t << tl << tl + QPointF(c + 1.5, 0) << tl + QPointF(0, c + 1.5);
            p.drawPolygon(t);
            p.setPen(QPen(QColor(255, 255, 255, 60), 0.8));
            p.drawLine(tl + QPointF(c + 1.2, 0.4), tl + QPointF(0.4, c + 1.2));
            p.setPen(Qt::NoPen);
            p.restore();
        }
    }
    QPainter p(&img);
    p.drawImage(0, 0, layer);
}

// A small dark leather plate with a gold edge on the lower left corner piece, for the white
// version caption.
void drawVersionPlate(QImage& img)
{
    const QRectF plate(kVersionRect.right() - 50.5, kVersionRect.top() + 0.5, 56, kVersionRect.height());
    QPainterPath shape;
    shape.addRoundedRect(plate, 5, 5);
    const QImage shadow = softShadow(img.size(), shape, QColor(20, 10, 5, 160), QPointF(0.5, 1.5), 1);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(0, 0, shadow);
    QLinearGradient g(plate.topLeft(), plate.bottomLeft());
    g.setColorAt(0.0, QColor(74, 42, 30));
    g.setColorAt(1.0, QColor(46, 26, 18));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(shape);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(206, 168, 98, 200), 1.0));
    p.drawRoundedRect(plate.adjusted(2, 2, -2, -2), 3.5, 3.5);
    p.setPen(QPen(QColor(255, 230, 200, 50), 1.0));
    p.drawLine(plate.topLeft() + QPointF(5, 0.5), plate.topRight() + QPointF(-5, 0.5));
}

QImage drawPanelBase()
{
    QImage img(kPanelW, kPanelH, QImage::Format_ARGB32_Premultiplied);
    drawCloth(img);
    drawPanelFrame(img);
    const int leg = 104;
    for (int k = 0; k < 4; ++k)
        drawLeatherCorner(img, k, leg, 900u + k);
    drawVersionPlate(img);
    drawTitle(img);
    // Two small prints in the free space to the right, below the list's place.
    drawMountedPrint(img, QPointF(314, 381), 56, 40, -6, 0, 31u);
    drawMountedPrint(img, QPointF(379, 374), 46, 36, 5, 1, 32u);
    return img;
}

// ---------------------------------------------------------------------------
// Buttons
// ---------------------------------------------------------------------------

struct ButtonLook {
    QColor top, middle, bottom; // face gradient
    QColor border;
    QColor tooling;             // thin inner line
    QColor ink;                 // word and icon
    QColor inkEdge;             // the word's 1-pixel edge (shadow or highlight)
    int inkEdgeDy;
    int gloss;                  // alpha of the sheen on the upper half
};

const ButtonLook kNormal{
    QColor(134, 66, 50), QColor(108, 50, 38), QColor(80, 34, 27),
    QColor(52, 22, 16, 230), QColor(218, 182, 112, 150),
    QColor(248, 234, 208), QColor(36, 12, 8, 170), 1, 46};

const ButtonLook kLit{
    QColor(255, 234, 166), QColor(244, 188, 86), QColor(214, 138, 44),
    QColor(142, 82, 26, 240), QColor(255, 250, 228, 200),
    QColor(74, 36, 18), QColor(255, 244, 210, 170), 1, 110};

QPainterPath buttonShape(const QSizeF& size, bool large)
{
    const double m = large ? 5.0 : 3.0;
    const double r = large ? 11.0 : 7.0;
    QPainterPath path;
    path.addRoundedRect(QRectF(m, m, size.width() - 2 * m, size.height() - 2 * m), r, r);
    return path;
}

void drawIcon(QPainter& p, Icon icon, const QPointF& c, const QColor& ink)
{
    p.save();
    p.translate(c);
    p.setBrush(Qt::NoBrush);
    QPen pen(ink, 2.0);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    switch (icon) {
    case Icon::Build: {
        // A print with a plus badge: adding pictures to the album.
        p.drawRoundedRect(QRectF(-11, -9, 19, 16), 2, 2);
        QPainterPath m;
        m.moveTo(-9, 5);
        m.lineTo(-4, -1);
        m.lineTo(-1, 2);
        m.lineTo(2, -2);
        m.lineTo(6, 5);
        p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(m);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QPointF(-5, -4.5), 1.8, 1.8);
        p.drawEllipse(QPointF(8, 7), 6.5, 6.5);
        p.setBrush(Qt::NoBrush);
        // The plus is cut out of the badge afterwards (drawIconCutouts).
        break;
    }
    case Icon::Search: {
        p.drawEllipse(QPointF(-3, -3), 7.5, 7.5);
        p.setPen(QPen(ink, 3.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2.6, 2.6), QPointF(9, 9));
        p.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(-8, -8, 10, 10), 100 * 16, 70 * 16);
        break;
    }
    case Icon::View: {
        // Two prints, one behind the other.
        p.save();
        p.rotate(-12);
        p.drawRoundedRect(QRectF(-10, -10, 17, 14), 2, 2);
        p.restore();
        p.save();
        p.translate(3, 3);
        p.rotate(8);
        QPainterPath card;
        card.addRoundedRect(QRectF(-9, -7, 18, 14), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(card);
        p.restore();
        break;
    }
    case Icon::None:
        break;
    }
    p.restore();
}

// Details drawn in the face colour over the icon (cut-outs), so they follow the look.
void drawIconCutouts(QPainter& p, Icon icon, const QPointF& c, const QColor& face)
{
    p.save();
    p.translate(c);
    if (icon == Icon::Build) {
        p.setPen(QPen(face, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 3.8), QPointF(8, 10.2));
        p.drawLine(QPointF(4.8, 7), QPointF(11.2, 7));
    } else if (icon == Icon::View) {
        p.translate(3, 3);
        p.rotate(8);
        p.setPen(QPen(face, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath m;
        m.moveTo(-6.5, 4);
        m.lineTo(-2, -1);
        m.lineTo(1, 2);
        m.lineTo(3.5, -0.5);
        m.lineTo(6.5, 4);
        p.drawPath(m);
        p.setPen(Qt::NoPen);
        p.setBrush(face);
        p.drawEllipse(QPointF(-3.5, -3.5), 1.5, 1.5);
    }
    p.restore();
}

// Draws one button, normal or lit, into a transparent picture of its rectangle's size.
QImage renderButton(const Button& b, bool lit)
{
    const ButtonLook& look = lit ? kLit : kNormal;
    const QSize size = b.rect.size();
    const QPainterPath shape = buttonShape(size, b.large);
    QImage img = blank(size.width(), size.height());

    // Under the face: a soft shadow when normal, a golden glow when lit.
    {
        QImage under = blank(size.width(), size.height());
        QPainter p(&under);
        p.setRenderHint(QPainter::Antialiasing);
        if (lit) {
            p.setPen(QPen(QColor(255, 200, 84), b.large ? 3.0 : 2.0));
            p.setBrush(QColor(255, 200, 84));
            p.drawPath(shape);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(40, 20, 10, 150));
            p.translate(0, b.large ? 2.0 : 1.5);
            p.drawPath(shape);
        }
        p.end();
        blur(under, lit ? (b.large ? 2 : 1) : 1);
        fadeEdges(under, b.large ? 3.5 : 2.0);
        QPainter q(&img);
        q.drawImage(0, 0, under);
        if (lit)
            q.drawImage(0, 0, under); // twice, for a brighter halo
    }

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box = shape.boundingRect();

    QLinearGradient face(box.topLeft(), box.bottomLeft());
    face.setColorAt(0.0, look.top);
    face.setColorAt(0.5, look.middle);
    face.setColorAt(1.0, look.bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawPath(shape);

    // Sheen on the upper half.
    p.save();
    p.setClipPath(shape);
    QLinearGradient sheen(box.topLeft(), QPointF(box.left(), box.top() + box.height() * 0.55));
    sheen.setColorAt(0.0, QColor(255, 255, 255, look.gloss));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    QPainterPath upper;
    upper.addRoundedRect(box.adjusted(1.5, 1.5, -1.5, -box.height() * 0.45), b.large ? 9 : 5, b.large ? 9 : 5);
    p.setBrush(sheen);
    p.drawPath(upper);
    p.restore();

    // Tooled inner line and the outer edge.
    const double inset = b.large ? 3.5 : 2.5;
    const double r = b.large ? 8.0 : 5.0;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(look.tooling, 1.0));
    p.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), r, r);
    p.setPen(QPen(look.border, 1.0));
    p.drawPath(shape);

    // Icon and word, centred together.
    const QFont font = makeFont(kSerif, b.large ? 21 : 14, true, false);
    p.setFont(font);
    const QFontMetricsF fm(font);
    const QString word = QString::fromLatin1(b.word);
    const double textW = fm.horizontalAdvance(word);
    const double iconW = b.icon == Icon::None ? 0.0 : 24.0;
    const double gap = b.icon == Icon::None ? 0.0 : 9.0;
    const double total = iconW + gap + textW;
    const double x0 = box.center().x() - total / 2.0;
    const double cy = box.center().y();
    if (b.icon != Icon::None) {
        const QPointF ic(x0 + iconW / 2.0, cy);
        drawIcon(p, b.icon, ic + QPointF(0, look.inkEdgeDy), look.inkEdge);
        drawIconCutouts(p, b.icon, ic + QPointF(0, look.inkEdgeDy), look.inkEdge);
        drawIcon(p, b.icon, ic, look.ink);
        drawIconCutouts(p, b.icon, ic, look.middle);
    }
    const double baseline = cy + (fm.ascent() - fm.descent()) / 2.0 - 0.5;
    const QPointF at(x0 + iconW + gap, baseline);
    p.setPen(look.inkEdge);
    p.drawText(at + QPointF(0, look.inkEdgeDy), word);
    p.setPen(look.ink);
    p.drawText(at, word);
    return img;
}

// The lit face as it is shipped: under the lit button lies the bare panel, cut to the button's
// shape widened a little, so that the face hides the normal button beneath it completely;
// beyond that only the glow is drawn, fading to nothing at the picture's border. The face
// thus blends with whatever lies under its corners (the hover card reaches under Search's).
QImage renderLitFace(const QImage& base, const Button& b)
{
    QImage face = blank(b.rect.width(), b.rect.height());
    QPainter p(&face);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = buttonShape(b.rect.size(), b.large);
    QPainterPathStroker widen;
    widen.setWidth(b.large ? 5.0 : 3.0);
    widen.setJoinStyle(Qt::RoundJoin);
    const QPainterPath cover = (widen.createStroke(shape) + shape).simplified();
    p.setPen(Qt::NoPen);
    p.setBrush(QBrush(base.copy(b.rect)));
    p.drawPath(cover);
    p.drawImage(0, 0, renderButton(b, true));
    return face;
}

// ---------------------------------------------------------------------------
// Hover card
// ---------------------------------------------------------------------------

QImage drawBackdrop()
{
    const int w = kBackdropRect.width();
    const int h = kBackdropRect.height();
    // The card wraps the hover text (top-left aligned at kHoverTextRect) with a small margin,
    // and keeps clear of the Search button, which reaches under the lower left of this picture.
    const QRectF card(kHoverTextRect.left() - kBackdropRect.left() - 11, kHoverTextRect.top() - kBackdropRect.top() - 12,
                      204, 140);
    QPainterPath shape;
    shape.addRoundedRect(card, 14, 14);

    QImage img = softShadow(QSize(w, h), shape, QColor(60, 36, 20, 110), QPointF(0, 3.0), 2);

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(card.topLeft(), card.bottomLeft());
    g.setColorAt(0.0, QColor(255, 252, 242, 240));
    g.setColorAt(1.0, QColor(248, 238, 214, 240));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(shape);
    // Fine paper fibres.
    {
        std::mt19937 rng(77u);
        std::uniform_real_distribution<double> u(0.0, 1.0);
        p.save();
        p.setClipPath(shape);
        for (int i = 0; i < 140; ++i) {
            const QPointF a(card.left() + u(rng) * card.width(), card.top() + u(rng) * card.height());
            const double len = 2 + 6 * u(rng);
            const double ang = u(rng) * 3.14159;
            p.setPen(QPen(QColor(170, 140, 100, 22), 0.8));
            p.drawLine(a, a + QPointF(std::cos(ang) * len, std::sin(ang) * len));
        }
        p.restore();
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(176, 148, 108, 210), 1.0));
    p.drawPath(shape);
    p.setPen(QPen(QColor(196, 170, 126, 130), 1.0));
    p.drawRoundedRect(card.adjusted(4.5, 4.5, -4.5, -4.5), 10, 10);
    // A small ornament centred on the top and bottom of the inner line.
    for (double y : {card.top() + 4.5, card.bottom() - 4.5}) {
        const double cx = card.center().x();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(252, 246, 232));
        p.drawRect(QRectF(cx - 16, y - 3, 32, 6));
        p.setBrush(QColor(170, 132, 84, 200));
        QPolygonF d;
        d << QPointF(cx - 5, y) << QPointF(cx, y - 3.5) << QPointF(cx + 5, y) << QPointF(cx, y + 3.5);
        p.drawPolygon(d);
        p.drawEllipse(QPointF(cx - 11, y), 1.4, 1.4);
        p.drawEllipse(QPointF(cx + 11, y), 1.4, 1.4);
    }
    return img;
}

// ---------------------------------------------------------------------------
// Previews
// ---------------------------------------------------------------------------

void writePreviews(const QString& dir, const QImage& background, const QImage& panel,
                   const std::vector<QImage>& lit, const QImage& backdrop)
{
    QDir().mkpath(dir);
    // A page about the size the start page has in a maximised window on a 1366 x 768 screen.
    const QSize page(1280, 640);
    const QImage stretched = background.scaled(page, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QPoint origin((page.width() - kPanelW) / 2, (page.height() - kPanelH) / 2);
    const QString sample = QStringLiteral(
        "Look for photos by the events, places and people in them. Look at the results and pick "
        "the pictures to edit, to view or to put in albums.");
    for (size_t i = 0; i < lit.size(); ++i) {
        QImage out = stretched.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter p(&out);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.drawImage(origin, panel);
        // Card and text first: the lit face may lie over the card's corner.
        if (i != 4) {
            p.drawImage(origin + kBackdropRect.topLeft(), backdrop);
            p.setFont(makeFont(kSerif, 16, true, false));
            p.setPen(QColor(40, 24, 16));
            p.drawText(kHoverTextRect.translated(origin), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, sample);
        }
        p.drawImage(origin + kButtons[i].rect.topLeft(), lit[i]);
        // The version caption at the panel's lower left.
        p.setFont(makeFont(kSans, 16, true, true));
        p.setPen(Qt::white);
        p.drawText(kVersionRect.translated(origin), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("v.3.0"));
        p.end();
        save(out.convertToFormat(QImage::Format_RGB32), dir + QStringLiteral("/preview_%1.png").arg(kButtons[i].word), "PNG");
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw_start_page OUT_DIR [PREVIEW_DIR]\n");
        return 2;
    }
    for (const char* family : {kSerif, kSans}) {
        if (!QFontDatabase::families().contains(QString::fromLatin1(family)))
            std::fprintf(stderr, "draw_start_page: warning: font \"%s\" is not installed\n", family);
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);

    bool ok = true;
    const QImage background = drawBackground();
    ok &= save(background, out + QStringLiteral("/StartBackground.jpg"), "JPG", 90);

    const QImage base = drawPanelBase();
    QImage panel = base;
    std::vector<QImage> litFaces;
    {
        QPainter p(&panel);
        for (const Button& b : kButtons) {
            p.drawImage(b.rect.topLeft(), renderButton(b, false));
            litFaces.push_back(renderLitFace(base, b));
        }
    }
    const QImage panelOut = panel.convertToFormat(QImage::Format_RGB32);
    ok &= save(panelOut, out + QStringLiteral("/StartPanel.png"), "PNG");
    for (size_t i = 0; i < litFaces.size(); ++i)
        ok &= save(litFaces[i], out + QLatin1Char('/') + QString::fromLatin1(kButtons[i].litFile), "PNG");

    const QImage backdrop = drawBackdrop();
    ok &= save(backdrop, out + QStringLiteral("/HoverBackdrop.png"), "PNG");

    if (argc >= 3)
        writePreviews(QString::fromLocal8Bit(argv[2]), background, panelOut, litFaces, backdrop);
    return ok ? 0 : 1;
}
