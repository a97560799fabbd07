/*
 * Checks that pictures decoded off the calling thread match what the direct loader gives here. The
 * first test queues five requests on a PictureDecoder: two real JPEGs of different shapes, a
 * damaged file, a missing file, and a repeat. It compares each future's image and natural size
 * with loadPictureInBox on the same path and box. The second test prepares one picture and checks
 * that take() hands back the prepared result only when the path, size and file all still match.
 * Otherwise it returns the current file at the requested size.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/imaging/background_decoding.h"
#include "platform/imaging/picture.h"
#include "support/pictures.h"

using namespace tresko;

namespace {

// Two clearly different colours, so drawnColour on a result tells which file it was decoded from.
const QColor kRed(220, 30, 30);
const QColor kBlue(40, 60, 220);

TEST(BackgroundDecoding, PicturesInBoxesComeBackAsTheyAreLoadedHere) {
    QTemporaryDir dir;
    const QString wide = dir.filePath("wide.jpg"), tall = dir.filePath("tall.jpg"), broken = dir.filePath("broken.jpg");
    ASSERT_TRUE(test::writeJpeg(wide, 800, 600, kRed));
    ASSERT_TRUE(test::writeJpeg(tall, 300, 900, kBlue));
    // Written by hand and cut short, so both paths must agree on a file that cannot be fully read,
    // whatever they return for it.
    QFile damaged(broken);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("\xff\xd8\xff\xe0 and no more");
    damaged.close();
    // The wide file is asked for twice, so a repeated path must still give its own complete
    // result. missing.jpg is never created.
    const QStringList paths = {wide, tall, broken, dir.filePath("missing.jpg"), wide};
    const QSize box(225, 225);
    PictureDecoder decoder(4);
    std::vector<std::future<BoxedPicture>> pictures;
    // All requests are queued before any result is awaited, so they may be in flight together.
    for (const QString& path : paths) pictures.push_back(decoder.inBox(path, box));
    for (int i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        QSize natural;
        // The reference is loaded on this thread; loadPictureInBox also fills natural with the
        // file's own size.
        const QImage expected = loadPictureInBox(paths[i], box, &natural);
        const BoxedPicture picture = pictures[i].get();
        EXPECT_EQ(picture.natural, natural);
        EXPECT_EQ(picture.image, expected);
    }
}

TEST(BackgroundDecoding, APreparedPictureServesOnlyItsOwnFileAsItIsAndItsSize) {
    enum class Change { None, Replaced, OtherSize, OtherFile };
    struct Case {
        const char* name;
        Change change;
        QColor colour;
        QSize size;
    };
    const Case cases[] = {
        {"as prepared", Change::None, kRed, QSize(200, 150)},
        {"file replaced since", Change::Replaced, kBlue, QSize(200, 150)},
        {"another size asked", Change::OtherSize, kRed, QSize(100, 75)},
        {"another file asked", Change::OtherFile, kBlue, QSize(200, 150)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("photo.jpg"), other = dir.filePath("other.jpg");
        ASSERT_TRUE(test::writeJpeg(path, 800, 600, kRed));
        ASSERT_TRUE(test::writeJpeg(other, 800, 600, kBlue));
        PreparedPicture prepared;
        // take() below may come before decoding has finished. In the unchanged case it must still
        // give the red picture at 200×150.
        prepared.prepare(path, QSize(200, 150));
        if (c.change == Change::Replaced) {
            // Decoded first, so that what it holds is out of date once the file is replaced.
            ASSERT_TRUE(QTest::qWaitFor([&] { return prepared.decoded(); }, 10000));
            ASSERT_TRUE(QFile::remove(path));
            ASSERT_TRUE(test::writeJpeg(path, 800, 600, kBlue));
            QFile replaced(path);
            // A replacement made later has a later time: the clock's resolution does not matter.
            ASSERT_TRUE(replaced.open(QIODevice::ReadWrite));
            // Sets the modification time a minute ahead, so the replaced file's time differs from
            // the one seen when it was prepared.
            ASSERT_TRUE(replaced.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        }
        // Only the path changes in the OtherFile case, and only the size in the OtherSize case.
        // Each expected colour follows from the file that is actually asked for.
        const QImage image = prepared.take(c.change == Change::OtherFile ? other : path, c.size);
        EXPECT_EQ(image.size(), c.size);
        EXPECT_TRUE(test::nearColour(test::drawnColour(image), c.colour));
        // Taken once: asking again decodes the file as it is.
        EXPECT_EQ(prepared.take(path, QSize(40, 30)).size(), QSize(40, 30));
    }
}

}  // namespace
