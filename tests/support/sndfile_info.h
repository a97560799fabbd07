// A wave file as another program reads it: libsndfile's sndfile-info (Debian's
// sndfile-programs, which scripts/deps installs), so that a field our own reader ignores but
// other players check shows when it is wrong.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>

#include <optional>

namespace tresko::test {

struct SndfileReport {
    int channels = -1;
    int sampleRate = -1;
    int bitWidth = -1;
    int blockAlign = -1;
    qint64 bytesPerSecond = -1;
    qint64 frames = -1;
    bool complains = false;  // it said what a field of the format chunk should have been
    QString output;
};

// The fields of the file's format chunk and the frames libsndfile finds; nothing, with a
// test failure, when sndfile-info is missing or cannot read the file.
inline std::optional<SndfileReport> readWithSndfile(const QString& path) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("sndfile-info"));
    if (program.isEmpty()) {
        ADD_FAILURE() << "sndfile-info is missing: scripts/deps installs sndfile-programs";
        return std::nullopt;
    }
    QProcess info;
    info.start(program, {path});
    if (!info.waitForFinished(30000) || info.exitCode() != 0) {
        ADD_FAILURE() << "sndfile-info failed on " << path.toStdString() << ": " << info.readAll().toStdString();
        return std::nullopt;
    }
    SndfileReport report;
    report.output = QString::fromLocal8Bit(info.readAllStandardOutput() + info.readAllStandardError());
    // The format chunk's fields are indented under "fmt"; the frames come in the summary.
    const auto field = [&](const char* pattern) -> qint64 {
        const QRegularExpressionMatch match =
            QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::MultilineOption).match(report.output);
        return match.hasMatch() ? match.captured(1).toLongLong() : -1;
    };
    report.channels = int(field(R"(^  Channels\s*: (\d+))"));
    report.sampleRate = int(field(R"(^  Sample Rate\s*: (\d+))"));
    report.bitWidth = int(field(R"(^  Bit Width\s*: (\d+))"));
    report.blockAlign = int(field(R"(^  Block Align\s*: (\d+))"));
    report.bytesPerSecond = field(R"(^  Bytes/sec\s*: (\d+))");
    report.frames = field(R"(^Frames\s*: (\d+))");
    // Only the format chunk's fields count: an odd-sized data chunk, padded as RIFF asks,
    // draws a remark too, and is read whole.
    report.complains = report.output.contains(QRegularExpression(QStringLiteral(R"(^  [^\n]*should be)"),
                                                                  QRegularExpression::MultilineOption));
    if (report.frames < 0) {
        ADD_FAILURE() << "sndfile-info could not read " << path.toStdString() << ":\n" << report.output.toStdString();
        return std::nullopt;
    }
    return report;
}

// Checks that libsndfile reads the file with this format and this many frames, and finds
// its block align and byte rate those of the format.
inline void expectSndfileReads(const QString& path, int channels, int sampleRate, int bits, qint64 frames) {
    const auto report = readWithSndfile(path);
    if (!report) return;
    SCOPED_TRACE(report->output.toStdString());
    EXPECT_EQ(report->channels, channels);
    EXPECT_EQ(report->sampleRate, sampleRate);
    EXPECT_EQ(report->bitWidth, bits);
    EXPECT_EQ(report->blockAlign, channels * bits / 8);
    EXPECT_EQ(report->bytesPerSecond, qint64(sampleRate) * channels * bits / 8);
    EXPECT_EQ(report->frames, frames);
    EXPECT_FALSE(report->complains);
}

}  // namespace tresko::test
