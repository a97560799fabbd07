/*
 * Checks uuencode and UuEncoder. The output must decode back to the same bytes through the
 * uudecode program. Lines hold 45 bytes each, between a "begin 664 name" header and a footer of
 * "`" and "end". Each line ends in CRLF, and no encoded line holds a blank. The encoder can also
 * do a set number of lines per call.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "output/mail/uuencoder.h"
#include "support/pictures.h"
#include "support/uudecode.h"

using namespace tresko;

namespace {

// Bytes of every value, zeros among them, so that every character of the encoding occurs.
QByteArray bytesOf(int size) {
    QByteArray bytes(size, '\0');
    // For example, i=0 gives 0, i=1 gives 37+11=48, i=2 gives 74+11=85 and i=3 gives 111.
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 37 + (i % 3 == 0 ? 0 : 11)) & 0xff);
    return bytes;
}

// Splits on LF and requires an empty piece after the last break and a CR before each LF. It
// returns the lines without the CR so cases compare plain text.
QList<QByteArray> linesOf(const QByteArray& text) {
    QList<QByteArray> lines = text.split('\n');
    EXPECT_TRUE(lines.takeLast().isEmpty()) << "the text ends with a line break";
    for (QByteArray& line : lines) {
        EXPECT_TRUE(line.endsWith('\r')) << line.constData();
        line.chop(1);
    }
    return lines;
}

}  // namespace

TEST(Uuencoder, UudecodeGetsBackEveryByte) {
    QBuffer jpeg;
    jpeg.open(QIODevice::WriteOnly);
    ASSERT_TRUE(test::noisyImage(320, 240).save(&jpeg, "JPEG", 85));
    const std::vector<std::pair<std::string, QByteArray>> cases = {
        {"empty", {}},          {"1 byte", bytesOf(1)},    {"44 bytes", bytesOf(44)}, {"45 bytes", bytesOf(45)},
        {"46 bytes", bytesOf(46)}, {"90 bytes", bytesOf(90)}, {"a JPEG", jpeg.data()},
    };
    for (const auto& [name, bytes] : cases) {
        const std::optional<QByteArray> decoded = test::uudecoded(uuencode(QStringLiteral("00012.jpg"), bytes));
        // An empty optional means the decoder refused the text, so the message suggests checking
        // that the tool is installed.
        ASSERT_TRUE(decoded) << name << ": uudecode refused the text (is sharutils installed?)";
        EXPECT_EQ(*decoded, bytes) << name;
    }
}

TEST(Uuencoder, LinesOfFortyFiveBytesBetweenTheHeaderAndTheEnd) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QList<QByteArray> lines;
    };
    // A full line: the length character "M" (32+45), then sixty grave accents. The 45 zero bytes
    // make 15 groups of four 6-bit values, and a zero value is written as "`".
    const QByteArray full = "M" + QByteArray(60, '`');
    // The 46-byte line "!`\"`@" traces as follows. "!" is 32+1. The zero byte padded with two 0x20
    // bytes splits into the values 0, 2, 0 and 32, written as "`", "\"", "`" and "@".
    const std::vector<Case> cases = {
        {"an empty file", {}, {"begin 664 00012.jpg", "`", "end"}},
        // Three zero bytes are four grave accents, never blanks.
        {"three zero bytes", QByteArray(3, '\0'), {"begin 664 00012.jpg", "#````", "`", "end"}},
        {"45 bytes", QByteArray(45, '\0'), {"begin 664 00012.jpg", full, "`", "end"}},
        // The 46th byte is completed with two blanks (0x20), not with zero bytes.
        {"46 bytes", QByteArray(46, '\0'), {"begin 664 00012.jpg", full, "!`\"`@", "`", "end"}},
        {"90 bytes", QByteArray(90, '\0'), {"begin 664 00012.jpg", full, full, "`", "end"}},
        {"one letter", "A", {"begin 664 00012.jpg", "!02`@", "`", "end"}},
        {"'Cat'", "Cat", {"begin 664 00012.jpg", "#0V%T", "`", "end"}},
    };
    for (const Case& c : cases) EXPECT_EQ(linesOf(uuencode(QStringLiteral("00012.jpg"), c.bytes)), c.lines) << c.name;
}

TEST(Uuencoder, TheHeaderNamesTheFileAsItIsAndNoLineHoldsABlank) {
    const QList<QByteArray> lines = linesOf(uuencode(QStringLiteral("my photo.jpg"), bytesOf(1000)));
    EXPECT_EQ(lines.first(), "begin 664 my photo.jpg");
    // 1000 bytes make 23 data lines: 22 full lines carry 990 bytes and the 23rd carries 10. The
    // header, the "`" line and the "end" line come on top.
    ASSERT_EQ(lines.size(), 1 + 23 + 2);
    EXPECT_EQ(lines.last(), "end");
    // mid(1, 24) covers the 23 data lines and the "`" line, but not the header, whose file name
    // holds a blank.
    for (const QByteArray& line : lines.mid(1, 24)) {
        EXPECT_FALSE(line.contains(' ')) << line.constData();
        for (char c : line) EXPECT_TRUE(c >= '!' && c <= '`') << line.constData();
    }
    // 1000 bytes leave 10 on the last line: its length character and four characters for
    // every started three bytes.
    EXPECT_EQ(lines[23][0], char(32 + 10));
    EXPECT_EQ(lines[23].size(), 1 + 16);
}

TEST(Uuencoder, ALastLineOfFourteenBytesBeginsWithAPeriod) {
    // 45 + 14 bytes make one full line and one line of 14 bytes. The 14-byte line's length
    // character is 32 + 14 = 46, which is ".". That is why messageData doubles periods in
    // attachment blocks too.
    const QList<QByteArray> lines = linesOf(uuencode(QStringLiteral("x.jpg"), bytesOf(45 + 14)));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[2].startsWith('.'));
}

TEST(Uuencoder, EncodesAHundredLinesATurn) {
    // 4501 bytes make 100 full lines and one line of a single byte, so lines() counts 101 data
    // lines, without header and footer.
    UuEncoder encoder(QStringLiteral("big.jpg"), bytesOf(4500 + 1));
    EXPECT_EQ(encoder.lines(), 101);
    // encode returns false while lines remain; after the first 100 lines the footer has not been
    // written yet.
    EXPECT_FALSE(encoder.encode(kUuLinesPerTurn));
    EXPECT_EQ(encoder.linesDone(), 100);
    EXPECT_FALSE(encoder.text().contains("\r\nend\r\n"));
    // The second turn writes the last line and the footer and returns true. The whole text then
    // matches a single uuencode call.
    EXPECT_TRUE(encoder.encode(kUuLinesPerTurn));
    EXPECT_EQ(encoder.linesDone(), 101);
    EXPECT_EQ(encoder.text(), uuencode(QStringLiteral("big.jpg"), bytesOf(4501)));
}
