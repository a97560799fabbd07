#include "platform/imaging/png_reader.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <png.h>

#include "platform/imaging/pixel_limit.h"

namespace tresko {

struct PngRows::File {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~File() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file) std::fclose(file);
    }
};

namespace {

// An error jumps back to the setjmp of the call that read; a warning is not worth a word.
[[noreturn]] void jumpBack(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignoreWarning(png_structp, png_const_charp) {}

}  // namespace

PngRows::PngRows() = default;
PngRows::~PngRows() = default;

// Each call that lets libpng read sets its own jump point, with nothing on its stack that a
// long jump could leave half made.
bool PngRows::open(const QString& path) {
    file_ = std::make_unique<File>();
    File& in = *file_;
    in.file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!in.file) return false;
    png_byte signature[8];
    if (std::fread(signature, 1, sizeof signature, in.file) != sizeof signature || png_sig_cmp(signature, 0, sizeof signature))
        return false;
    in.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBack, ignoreWarning);
    if (!in.png) return false;
    in.info = png_create_info_struct(in.png);
    if (!in.info) return false;
    if (setjmp(png_jmpbuf(in.png))) return false;
    png_init_io(in.png, in.file);
    png_set_sig_bytes(in.png, sizeof signature);
    png_read_info(in.png, in.info);
    const png_uint_32 width = png_get_image_width(in.png, in.info);
    const png_uint_32 height = png_get_image_height(in.png, in.info);
    const int colourType = png_get_color_type(in.png, in.info);
    if ((colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(in.png, in.info, PNG_INFO_tRNS)) return false;
    if (width > 0x7fffffff || height > 0x7fffffff || !withinPixelLimit(QSize(int(width), int(height)))) return false;
    // The samples as stored, only widened to 8-bit RGB: no gamma or colour conversion,
    // as Qt's reader does none.
    png_set_strip_16(in.png);
    png_set_packing(in.png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(in.png);
    if (colourType == PNG_COLOR_TYPE_GRAY) {
        png_set_expand_gray_1_2_4_to_8(in.png);
        png_set_gray_to_rgb(in.png);
    }
    passes_ = png_set_interlace_handling(in.png);
    png_read_update_info(in.png, in.info);
    if (png_get_rowbytes(in.png, in.info) != png_size_t(width) * 3) return false;
    size_ = QSize(int(width), int(height));
    return true;
}

bool PngRows::readRow(uchar* rgb) {
    if (setjmp(png_jmpbuf(file_->png))) return false;
    png_read_row(file_->png, rgb, nullptr);
    return true;
}

bool PngRows::finish() {
    if (setjmp(png_jmpbuf(file_->png))) return false;
    png_read_end(file_->png, nullptr);
    return true;
}

QImage readOpaquePng(const QString& path) {
    PngRows rows;
    if (!rows.open(path)) return {};
    QImage picture(rows.size(), QImage::Format_RGB888);
    if (picture.isNull()) return {};
    for (int pass = 0; pass < rows.passes(); ++pass)
        for (int y = 0; y < picture.height(); ++y)
            if (!rows.readRow(picture.scanLine(y))) return {};
    return rows.finish() ? picture : QImage();
}

}  // namespace tresko
