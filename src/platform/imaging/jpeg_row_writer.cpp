#include "platform/imaging/jpeg_row_writer.h"

#include <QImage>
#include "platform/saved_file.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace tresko {

namespace {

constexpr std::size_t kOutputBuffer = 1 << 16;

}  // namespace

// The libjpeg objects with the error handler and the destination they call back into,
// which find the rest through the compressor's client data.
struct JpegRowWriter::Encoder {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    jpeg_destination_mgr destination{};
    std::jmp_buf failed;
    bool created = false;
    SavedFile file;  // what is not committed goes with it
    unsigned char buffer[kOutputBuffer];
    WriteFailure error;

    explicit Encoder(const QString& path) : file(path) {}
    ~Encoder() {
        if (created) jpeg_destroy_compress(&cinfo);
    }

    static Encoder& of(j_common_ptr cinfo) { return *static_cast<Encoder*>(cinfo->client_data); }
    static Encoder& of(j_compress_ptr cinfo) { return *static_cast<Encoder*>(cinfo->client_data); }

    [[noreturn]] static void fail(j_common_ptr cinfo) {
        Encoder& encoder = of(cinfo);
        if (!encoder.error.failed()) {
            char message[JMSG_LENGTH_MAX];
            (*cinfo->err->format_message)(cinfo, message);
            encoder.error = {QString::fromLocal8Bit(message)};
        }
        std::longjmp(encoder.failed, 1);
    }
    static void quiet(j_common_ptr, int) {}

    static void begin(j_compress_ptr cinfo) {
        Encoder& encoder = of(cinfo);
        encoder.destination.next_output_byte = encoder.buffer;
        encoder.destination.free_in_buffer = kOutputBuffer;
    }
    // Each write checked whole: a disk filling up part way is a failure with the system's
    // reason, never a cut-off file taken for a whole one.
    static bool write(Encoder& encoder, std::size_t bytes) {
        if (encoder.file.write(reinterpret_cast<const char*>(encoder.buffer), qint64(bytes))) return true;
        encoder.error = encoder.file.failure();
        return false;
    }
    static boolean flush(j_compress_ptr cinfo) {
        Encoder& encoder = of(cinfo);
        if (!write(encoder, kOutputBuffer)) fail(reinterpret_cast<j_common_ptr>(cinfo));
        begin(cinfo);
        return TRUE;
    }
    static void end(j_compress_ptr cinfo) {
        Encoder& encoder = of(cinfo);
        if (!write(encoder, kOutputBuffer - encoder.destination.free_in_buffer)) fail(reinterpret_cast<j_common_ptr>(cinfo));
    }
};

JpegRowWriter::JpegRowWriter() = default;
JpegRowWriter::~JpegRowWriter() = default;

// Each call into libjpeg sets its own jump point, with nothing on its stack that a long
// jump could leave half made.
bool JpegRowWriter::start(const QString& path, QSize size, int quality) {
    encoder_ = std::make_unique<Encoder>(path);
    Encoder& encoder = *encoder_;
    if (!encoder.file.open()) {
        encoder.error = encoder.file.failure();
        return false;
    }
    jpeg_compress_struct& cinfo = encoder.cinfo;
    cinfo.err = jpeg_std_error(&encoder.errors);
    cinfo.client_data = &encoder;  // kept by jpeg_create_compress
    encoder.errors.error_exit = &Encoder::fail;
    encoder.errors.emit_message = &Encoder::quiet;
    if (setjmp(encoder.failed)) return false;
    jpeg_create_compress(&cinfo);
    encoder.created = true;
    encoder.destination.init_destination = &Encoder::begin;
    encoder.destination.empty_output_buffer = &Encoder::flush;
    encoder.destination.term_destination = &Encoder::end;
    cinfo.dest = &encoder.destination;
    cinfo.image_width = JDIMENSION(size.width());
    cinfo.image_height = JDIMENSION(size.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // The resolution Qt gives a picture that says nothing of its own, as its writer does.
    static const UINT16 dotsPerInch = UINT16(qRound(QImage(1, 1, QImage::Format_RGB888).dotsPerMeterX() * 0.0254));
    cinfo.density_unit = 1;
    cinfo.X_density = dotsPerInch;
    cinfo.Y_density = dotsPerInch;
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.optimize_coding = optimizedCodingPays(size) ? TRUE : FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    return true;
}

bool JpegRowWriter::writeRow(const unsigned char* rgb) {
    Encoder& encoder = *encoder_;
    if (setjmp(encoder.failed)) return false;
    JSAMPROW row = const_cast<JSAMPROW>(rgb);
    jpeg_write_scanlines(&encoder.cinfo, &row, 1);
    return true;
}

bool JpegRowWriter::finish() {
    Encoder& encoder = *encoder_;
    if (setjmp(encoder.failed)) return false;
    jpeg_finish_compress(&encoder.cinfo);
    if (!encoder.file.commit()) {
        encoder.error = encoder.file.failure();
        return false;
    }
    return true;
}

WriteFailure JpegRowWriter::failure() const { return encoder_ ? encoder_->error : WriteFailure(); }

}  // namespace tresko
