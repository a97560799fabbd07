/*
 * Decodes JPEG files with libjpeg into a single RGB buffer that is reused from file to file,
 * summing the pixels decoded and giving -1 for the whole list at the first file that cannot be
 * opened or decoded. A libjpeg error leaves through longjmp back into decode instead of through
 * the library's default exit.
 */
#include "jpeg_reference.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace {

// The manager must stay the first member, so that the manager pointer libjpeg passes back as
// cinfo->err can be cast to the whole Failure.
struct Failure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jumpBack(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<Failure*>(cinfo->err)->jump, 1); }

// The pixels of one JPEG in memory, or -1.
qint64 decode(const QByteArray& bytes, std::vector<unsigned char>& pixels) {
    jpeg_decompress_struct cinfo{};
    Failure failure{};
    cinfo.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jumpBack;
    // setjmp returns 0 on the way in, and nonzero when any later libjpeg call in this function
    // fails and jumpBack runs.
    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return -1;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Requesting RGB makes output_components 3, so a 4000-pixel-wide file needs rows of 12000
    // bytes.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const std::size_t row = std::size_t(cinfo.output_width) * cinfo.output_components;
    pixels.resize(row * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW line = pixels.data() + row * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &line, 1);
    }
    const qint64 decoded = qint64(cinfo.output_width) * cinfo.output_height;
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return decoded;
}

}  // namespace

qint64 decodeJpegs(const QStringList& files) {
    qint64 decoded = 0;
    // The buffer is shared by all the files, and each decode resizes it to the current file's
    // size.
    std::vector<unsigned char> pixels;
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return -1;
        const qint64 one = decode(file.readAll(), pixels);
        if (one < 0) return -1;
        decoded += one;
    }
    return decoded;
}
