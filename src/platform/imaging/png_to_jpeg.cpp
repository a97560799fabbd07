/*
 * Streams an opaque PNG a row at a time into a JPEG writer and into one RowReducer for each
 * requested size, so the whole picture is never held. openRows is the shared check: passesRowByRow
 * runs it alone, and pngAsJpeg runs it before writing. A PNG read failure gives no result, while a
 * JPEG write failure gives the writer's failure.
 */
#include "platform/imaging/png_to_jpeg.h"

#include "platform/imaging/jpeg_row_writer.h"
#include "platform/imaging/picture_operations.h"
#include "platform/imaging/png_reader.h"

namespace tresko {

namespace {

// Opens the rows and the reducers; false when the picture cannot pass row by row.
bool openRows(PngRows& rows, const QString& source, const Reductions& reductions, std::vector<imaging::RowReducer>& reducers) {
    // An interlaced file delivers its rows over several passes, so a single top-to-bottom sweep
    // would not see their final values.
    if (!rows.open(source) || rows.passes() != 1) return false;
    for (const QSize& size : reductions(rows.size())) {
        reducers.emplace_back(rows.size(), size, QImage::Format_RGB888);
        if (!reducers.back().averages()) return false;
    }
    return true;
}

}  // namespace

bool passesRowByRow(const QString& source, const Reductions& reductions) {
    PngRows rows;
    std::vector<imaging::RowReducer> reducers;
    return openRows(rows, source, reductions, reducers);
}

std::optional<PngAsJpeg> pngAsJpeg(const QString& source, const QString& jpegPath, int quality, const Reductions& reductions) {
    PngRows rows;
    std::vector<imaging::RowReducer> reducers;
    if (!openRows(rows, source, reductions, reducers)) return std::nullopt;
    JpegRowWriter jpeg;
    if (!jpeg.start(jpegPath, rows.size(), quality)) return PngAsJpeg{jpeg.failure(), {}};
    std::vector<uchar> row(std::size_t(rows.size().width()) * 3);
    for (int y = 0; y < rows.size().height(); ++y) {
        if (!rows.readRow(row.data())) return std::nullopt;
        if (!jpeg.writeRow(row.data())) return PngAsJpeg{jpeg.failure(), {}};
        for (imaging::RowReducer& reducer : reducers) reducer.addRow(row.data());
    }
    if (!rows.finish()) return std::nullopt;
    if (!jpeg.finish()) return PngAsJpeg{jpeg.failure(), {}};
    PngAsJpeg written;
    // The results come in the order of the requested sizes.
    for (const imaging::RowReducer& reducer : reducers) written.reduced.push_back(reducer.result());
    return written;
}

}  // namespace tresko
