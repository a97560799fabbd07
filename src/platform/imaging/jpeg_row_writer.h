// JPEG files written a row at a time, with the settings Qt's writer uses for a whole
// picture, so that a large picture can be saved without ever being whole in memory.
#pragma once

#include <QSize>
#include <QString>

#include <memory>

#include "platform/saved_file.h"

namespace tresko {

// Optimised Huffman tables need a buffer of the whole picture's coefficients: worth it for
// thumbnails, tens of megabytes and three times slower for full-size photos.
inline bool optimizedCodingPays(QSize size) { return qint64(size.width()) * size.height() <= 512 * 512; }

class JpegRowWriter {
public:
    JpegRowWriter();
    ~JpegRowWriter();
    JpegRowWriter(const JpegRowWriter&) = delete;
    JpegRowWriter& operator=(const JpegRowWriter&) = delete;

    // Begins the file at `path` for rows of 8-bit RGB, at a JPEG quality of 1 to 100. The
    // file appears only when finished whole: a failure leaves what was at `path` as it was.
    bool start(const QString& path, QSize size, int quality);
    // The next row, width x 3 bytes.
    bool writeRow(const unsigned char* rgb);
    bool finish();
    // Why the last call failed, in the library's or the system's words.
    WriteFailure failure() const;

private:
    struct Encoder;
    std::unique_ptr<Encoder> encoder_;
};

}  // namespace tresko
