/*
 * Reads PDFs through Poppler's command-line tools and gives their geometry in twips: pdfinfo for
 * page count, size and rotation, pdftotext -bbox for the first page's words and boxes, and
 * pdftoppm for a PNG of the first page, which colourBox scans for where a colour lies. Each tool
 * runs through run(), which yields empty output on a timeout, crash or nonzero exit. Callers
 * therefore see nullopt, no words or a null image rather than an error. havePoppler tells whether
 * all three tools are on the path.
 */
#include "support/pdf_pages.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstdlib>

namespace tresko::test {

namespace {

// PDF points are 1/72 inch and twips 1/1440 inch, so one point is 20 twips.
constexpr double kTwipsPerPoint = 20;

QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return {};
    return process.readAllStandardOutput();
}

}  // namespace

bool havePoppler() {
    for (const char* tool : {"pdfinfo", "pdftotext", "pdftoppm"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return false;
    return true;
}

std::optional<PdfInfo> readPdfInfo(const QString& path) {
    const QString text = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {path}));
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(text);
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"), QRegularExpression::MultilineOption).match(text);
    // Pages and size are required; the rotation line may be absent and then counts as 0.
    if (!pages.hasMatch() || !size.hasMatch()) return std::nullopt;
    const QRegularExpressionMatch rotation =
        QRegularExpression(QStringLiteral("^Page rot:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(text);
    PdfInfo info;
    info.pages = pages.captured(1).toInt();
    info.rotation = rotation.hasMatch() ? rotation.captured(1).toInt() : 0;
    // An A4 page of 595.276 x 841.89 pts becomes about 11906 x 16838 twips.
    info.pageSize = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble()) * kTwipsPerPoint;
    // A page turned 90 or 270 degrees is viewed with width and height swapped, so the size is
    // transposed to match; 180 keeps it.
    if (info.rotation % 180 != 0) info.pageSize.transpose();
    return info;
}

QList<PdfWord> readPdfWords(const QString& path) {
    QXmlStreamReader xml(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                                           QStringLiteral("-l"), QStringLiteral("1"), path, QStringLiteral("-")}));
    QList<PdfWord> words;
    while (!xml.atEnd()) {
        // Only word start elements count; readElementText then reads the word's text and leaves
        // the reader at its end tag.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("word")) continue;
        const QXmlStreamAttributes at = xml.attributes();
        const auto number = [&](const char* name) { return at.value(QLatin1String(name)).toDouble() * kTwipsPerPoint; };
        // The corners xMin,yMin and xMax,yMax, given in points, become a rectangle in twips.
        const QRectF box(QPointF(number("xMin"), number("yMin")), QPointF(number("xMax"), number("yMax")));
        words.append({xml.readElementText(), box});
    }
    return words;
}

QImage renderPdfPage(const QString& path, int dpi) {
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                     QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                                     path, stem});
    // With -singlefile pdftoppm names the file stem.png without a page number; when the tool
    // failed the file is absent and the image is null.
    return QImage(stem + QStringLiteral(".png"));
}

QRectF colourBox(const QImage& page, const QColor& colour, int dpi) {
    const QImage image = page.convertToFormat(QImage::Format_RGB32);
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            // A pixel matches when each channel is within 24 of the colour's, so anti-aliased
            // edges close to it still count.
            if (std::abs(qRed(pixel) - colour.red()) > 24 || std::abs(qGreen(pixel) - colour.green()) > 24 ||
                std::abs(qBlue(pixel) - colour.blue()) > 24)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // right stays -1 only when no pixel matched, and then the result is an empty rectangle.
    if (right < 0) return {};
    // At 144 dpi a pixel is 10 twips, so matching pixels from x 100 to 199 give a left of 1000 and
    // a width of 1000.
    const double twipsPerPixel = 1440.0 / dpi;
    return QRectF(left * twipsPerPixel, top * twipsPerPixel, (right - left + 1) * twipsPerPixel,
                  (bottom - top + 1) * twipsPerPixel);
}

}  // namespace tresko::test
