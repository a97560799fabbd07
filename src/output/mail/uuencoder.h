// The uuencoded form of a file for the body of a plain-text mail: "begin 664 NAME", the
// bytes 45 to a line, the value 0 written as a grave accent, then "`" and "end", every
// line ending in CR LF.
#pragma once

#include <QByteArray>
#include <QString>

namespace tresko {

// Lines encoded between two returns to the event loop, so that the window stays drawn and
// answers its buttons while a large file is encoded.
inline constexpr int kUuLinesPerTurn = 100;

// Encodes one file's bytes a few lines at a time; text() is complete once done().
class UuEncoder {
public:
    // name goes into the header as it is (blanks included), without a folder.
    UuEncoder(const QString& name, QByteArray bytes);

    // Data lines in all: one for every started 45 bytes, none for an empty file.
    int lines() const { return lines_; }
    int linesDone() const { return done_; }
    bool done() const { return done_ == lines_ && finished_; }

    // Encodes up to count more data lines, and the end lines after the last; true when done.
    bool encode(int count);
    const QByteArray& text() const { return text_; }

private:
    QByteArray bytes_;
    QByteArray text_;
    int lines_ = 0;
    int done_ = 0;
    bool finished_ = false;
};

// The whole encoded text of the bytes at once.
QByteArray uuencode(const QString& name, const QByteArray& bytes);

}  // namespace tresko
