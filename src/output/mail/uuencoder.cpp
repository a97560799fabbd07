#include "output/mail/uuencoder.h"

#include <QFile>

#include <limits>

namespace tresko {

namespace {

constexpr int kBytesPerLine = 45;
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

// A six-bit value as a character: 32 above it, the value 0 as the grave accent, so that a
// line holds no blank that a mail system could strip from its end.
char character(unsigned value) {
    return value == 0 ? '`' : static_cast<char>(32 + value);
}

}  // namespace

UuEncoder::UuEncoder(const QString& name, QByteArray bytes)
    : bytes_(std::move(bytes)), lines_(static_cast<int>((bytes_.size() + kBytesPerLine - 1) / kBytesPerLine)) {
    text_.reserve(32 + name.size() + lines_ * (2 + 60 + 2) + 10);
    text_ += "begin 664 " + QFile::encodeName(name) + kLineEnd;
}

bool UuEncoder::encode(int count) {
    for (; count > 0 && done_ < lines_; --count, ++done_) {
        const qsizetype start = qsizetype(done_) * kBytesPerLine;
        const int length = static_cast<int>(std::min<qsizetype>(kBytesPerLine, bytes_.size() - start));
        const auto* line = reinterpret_cast<const unsigned char*>(bytes_.constData() + start);
        text_ += static_cast<char>(32 + length);
        for (int group = 0; group < length; group += 3) {
            // A short last group is completed with blanks; the length character keeps the
            // true count, so a decoder drops them again.
            const unsigned b1 = line[group];
            const unsigned b2 = group + 1 < length ? line[group + 1] : 0x20;
            const unsigned b3 = group + 2 < length ? line[group + 2] : 0x20;
            text_ += character(b1 >> 2);
            text_ += character(((b1 & 3) << 4) | (b2 >> 4));
            text_ += character(((b2 & 15) << 2) | (b3 >> 6));
            text_ += character(b3 & 63);
        }
        text_ += kLineEnd;
    }
    if (done_ == lines_ && !finished_) {
        text_ += "`" + kLineEnd + "end" + kLineEnd;
        finished_ = true;
    }
    return done();
}

QByteArray uuencode(const QString& name, const QByteArray& bytes) {
    UuEncoder encoder(name, bytes);
    encoder.encode(std::numeric_limits<int>::max());
    return encoder.text();
}

}  // namespace tresko
