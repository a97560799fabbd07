/*
 * These tests cover AttachmentPreparer, which turns a list of photo paths into one block of
 * uuencoded text. For each readable photo it saves a shrunk copy into the Media folder and signals
 * fileStarted with the copy's path and line count. It reports progress through linesEncoded,
 * deletes the copy, and ends with finished carrying the text, or with failed. The fixture records
 * every signal into lists, and prepare waits until isRunning is false, so the tests compare order
 * and counts afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "output/mail/attachment_preparer.h"
#include "output/mail/mail_picture.h"
#include "platform/imaging/picture.h"
#include "support/pictures.h"
#include "support/uudecode.h"

using namespace tresko;

namespace {

class AttachmentPreparerTest : public ::testing::Test {
protected:
    // dir is declared before preparer, so media() already names a real temporary path when the
    // preparer is built.
    AttachmentPreparerTest() : preparer(media()) {
        QDir(dir.path()).mkpath("Media");
        QDir(dir.path()).mkpath("Photos");
        // The copy must exist when its start is signalled. A new empty list is opened in encoded
        // for that file's progress steps.
        QObject::connect(&preparer, &AttachmentPreparer::fileStarted, [this](const QString& copy, int lines) {
            started << copy;
            EXPECT_TRUE(QFile::exists(copy));
            this->lines << lines;
            encoded << QList<int>{};
        });
        // Relies on fileStarted coming before any linesEncoded for the same file; otherwise last()
        // would have no list.
        QObject::connect(&preparer, &AttachmentPreparer::linesEncoded, [this](int done) { encoded.last() << done; });
        QObject::connect(&preparer, &AttachmentPreparer::finished, [this](const QByteArray& text) { blocks = text; });
        QObject::connect(&preparer, &AttachmentPreparer::failed, [this](AttachmentPreparer::Failure failure) {
            failures << failure;
        });
    }

    QString media() const { return dir.filePath("Media"); }
    QString photo(const QString& name) const { return dir.filePath("Photos/" + name); }

    // Runs until the preparer has finished or failed.
    void prepare(const QStringList& photos) {
        preparer.start(photos);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !preparer.isRunning(); }, 20000));
    }

    // The copy the preparer makes of a photo, made again here.
    QByteArray expectedCopy(const QString& path) const {
        // Remakes the copy with the same loader, saver and factor, so its bytes can be compared
        // exactly with the decoded attachment.
        const QString copy = dir.filePath("expected.jpg");
        EXPECT_TRUE(saveJpeg(loadMailPicture(path), copy, kMailPictureFactor));
        QFile file(copy);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    QTemporaryDir dir;
    AttachmentPreparer preparer;
    QStringList started;
    QList<int> lines;
    QList<QList<int>> encoded;
    std::optional<QByteArray> blocks;
    QList<AttachmentPreparer::Failure> failures;
};

}  // namespace

TEST_F(AttachmentPreparerTest, ShrinksSavesEncodesAndDeletesEachPhotoInListOrder) {
    ASSERT_TRUE(test::writeJpeg(photo("00003.jpg"), 1600, 1200, QColor(200, 40, 40)));
    ASSERT_TRUE(test::writeJpeg(photo("00001.jpg"), 1200, 1600, QColor(40, 200, 40)));
    ASSERT_TRUE(test::writeJpeg(photo("00002.jpg"), 200, 150, QColor(40, 40, 200)));
    // A photo whose file is gone is left out of a list of several.
    prepare({photo("00003.jpg"), photo("00009.jpg"), photo("00001.jpg"), photo("00002.jpg")});
    ASSERT_TRUE(blocks);
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_EQ(started, QStringList({media() + "/00003.jpg", media() + "/00001.jpg", media() + "/00002.jpg"}));
    const QList<QByteArray> parts = test::uuencodedBlocks(*blocks);
    ASSERT_EQ(parts.size(), 3);
    // Each block is followed by CRLF, including the last one.
    EXPECT_EQ(*blocks, parts[0] + "\r\n" + parts[1] + "\r\n" + parts[2] + "\r\n");
    const std::vector<std::pair<const char*, QSize>> expected = {
        {"00003.jpg", QSize(320, 240)}, {"00001.jpg", QSize(320, 427)}, {"00002.jpg", QSize(200, 150)}};
    for (int i = 0; i < 3; ++i) {
        const auto& [name, size] = expected[i];
        EXPECT_TRUE(parts[i].startsWith(QByteArray("begin 664 ") + name + "\r\n")) << name;
        const std::optional<QByteArray> copy = test::uudecoded(parts[i]);
        ASSERT_TRUE(copy) << name;
        EXPECT_EQ(*copy, expectedCopy(photo(name))) << name;
        EXPECT_EQ(QImage::fromData(*copy).size(), size) << name;
        // The last progress step equals the line count announced in fileStarted.
        EXPECT_EQ(encoded[i].last(), lines[i]) << name;
    }
    EXPECT_TRUE(QDir(media()).entryList(QDir::Files).isEmpty());
}

TEST_F(AttachmentPreparerTest, ALargeCopyIsEncodedAHundredLinesPerTurnOfTheEventLoop) {
    // Noise at quality 95 makes a copy of well over 300 encoded lines, so several steps are seen.
    ASSERT_TRUE(test::noisyImage(1600, 1200).save(photo("00004.jpg"), "JPEG", 95));
    int turnsSeen = 0;
    QObject turns;  // ends the turns still waiting with the test
    // Each step queues a zero-delay timer. It can only run if the event loop turns before the next
    // step, so turnsSeen counts turns taken between steps.
    QObject::connect(&preparer, &AttachmentPreparer::linesEncoded, &turns, [&] {
        QTimer::singleShot(0, &turns, [&] { ++turnsSeen; });
    });
    prepare({photo("00004.jpg")});
    ASSERT_TRUE(blocks);
    ASSERT_EQ(lines.size(), 1);
    ASSERT_GT(lines[0], 300);
    QList<int> steps;
    // Progress comes in steps of 100 lines, then the total: for example, 345 lines give 100, 200,
    // 300, 345.
    for (int done = 100; done < lines[0]; done += 100) steps << done;
    steps << lines[0];
    EXPECT_EQ(encoded[0], steps);
    // Every turn but the last let the event loop run before the next.
    EXPECT_GE(turnsSeen, steps.size() - 1);
}

TEST_F(AttachmentPreparerTest, ALoneMissingPhotoFailsAndNoPhotoMakesNoBlock) {
    prepare({photo("00009.jpg")});
    // A list made only of a missing photo fails with Failure::Picture, and no block is delivered.
    EXPECT_EQ(failures, QList{AttachmentPreparer::Failure::Picture});
    EXPECT_FALSE(blocks);

    // An empty list finishes with empty text and leaves no file in Media.
    prepare({});
    ASSERT_TRUE(blocks);
    EXPECT_TRUE(blocks->isEmpty());
    EXPECT_TRUE(QDir(media()).entryList(QDir::Files).isEmpty());
}

TEST_F(AttachmentPreparerTest, CancelDeletesTheCopyAndReportsNothing) {
    ASSERT_TRUE(test::writeJpeg(photo("00001.jpg"), 800, 600));
    ASSERT_TRUE(test::writeJpeg(photo("00002.jpg"), 800, 600));
    // The preparer is cancelled as soon as the first copy exists, so the second photo is never
    // started.
    QObject::connect(&preparer, &AttachmentPreparer::fileStarted, [&] { preparer.cancel(); });
    preparer.start({photo("00001.jpg"), photo("00002.jpg")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !started.isEmpty(); }, 20000));
    // The short wait gives any later signal a chance to arrive before absence is checked.
    QTest::qWait(100);
    EXPECT_FALSE(preparer.isRunning());
    EXPECT_EQ(started.size(), 1);
    EXPECT_FALSE(blocks);
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_TRUE(QDir(media()).entryList(QDir::Files).isEmpty());
}
