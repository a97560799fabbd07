#include "platform/imaging/png_reader.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <png.h>

#include "platform/imaging/pixel_limit.h"

namespace tresko {
namespace {

struct PngFile {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    QImage picture;  // here rather than on the reading routine's own stack, which a long jump leaves unsure
    ~PngFile() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file) std::fclose(file);
    }
};

// An error jumps back to the setjmp and the caller reads the file with Qt's reader, which
// tells the user why it fails; a warning is not worth a word.
[[noreturn]] void jumpBack(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignoreWarning(png_structp, png_const_charp) {}

}  // namespace

QImage readOpaquePng(const QString& path) {
    PngFile in;
    in.file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!in.file) return {};
    png_byte signature[8];
    if (std::fread(signature, 1, sizeof signature, in.file) != sizeof signature || png_sig_cmp(signature, 0, sizeof signature))
        return {};
    in.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBack, ignoreWarning);
    if (!in.png) return {};
    in.info = png_create_info_struct(in.png);
    if (!in.info) return {};
    if (setjmp(png_jmpbuf(in.png))) return {};
    png_init_io(in.png, in.file);
    png_set_sig_bytes(in.png, sizeof signature);
    png_read_info(in.png, in.info);
    const png_uint_32 width = png_get_image_width(in.png, in.info);
    const png_uint_32 height = png_get_image_height(in.png, in.info);
    const int colourType = png_get_color_type(in.png, in.info);
    if ((colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(in.png, in.info, PNG_INFO_tRNS)) return {};
    if (width > 0x7fffffff || height > 0x7fffffff || !withinPixelLimit(QSize(int(width), int(height)))) return {};
    // The samples as stored, only widened to 8-bit RGB: no gamma or colour conversion,
    // as Qt's reader does none.
    png_set_strip_16(in.png);
    png_set_packing(in.png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(in.png);
    if (colourType == PNG_COLOR_TYPE_GRAY) {
        png_set_expand_gray_1_2_4_to_8(in.png);
        png_set_gray_to_rgb(in.png);
    }
    const int passes = png_set_interlace_handling(in.png);
    png_read_update_info(in.png, in.info);
    if (png_get_rowbytes(in.png, in.info) != png_size_t(width) * 3) return {};
    in.picture = QImage(int(width), int(height), QImage::Format_RGB888);
    if (in.picture.isNull()) return {};
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < int(height); ++y) png_read_row(in.png, in.picture.scanLine(y), nullptr);
    png_read_end(in.png, nullptr);
    return in.picture;
}

}  // namespace tresko
