/*
 * Checks how mailPictureSize shrinks a photo's size for mail, and that loadMailPicture decodes a
 * JPEG at that size.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "output/mail/mail_picture.h"
#include "support/pictures.h"

using namespace tresko;

TEST(MailPicture, WiderThan320Becomes320WideElseHigherThan240Becomes240High) {
    // Width is tested first: 1200x1600 is wider than 320, so it becomes 320x427 even though that
    // is taller than 240. Heights round half to even: 640x363 gives 181.5, which becomes 182,
    // while 180.5 becomes 180.
    const std::vector<std::pair<QSize, QSize>> cases = {
        {QSize(1600, 1200), QSize(320, 240)},
        {QSize(1200, 1600), QSize(320, 427)},  // a portrait picture wider than 320 is not made 240 high
        {QSize(300, 400), QSize(180, 240)},
        {QSize(200, 150), QSize(200, 150)},
        {QSize(320, 240), QSize(320, 240)},
        {QSize(4000, 3000), QSize(320, 240)},
        {QSize(321, 241), QSize(320, 240)},  // 240.25
        {QSize(640, 363), QSize(320, 182)},  // 181.5, a half, goes to the even 182
        {QSize(640, 361), QSize(320, 180)},  // 180.5 goes to 180
        {QSize(100000, 10), QSize(320, 1)},  // a sliver keeps one pixel
    };
    for (const auto& [picture, mail] : cases) EXPECT_EQ(mailPictureSize(picture), mail) << picture.width() << "x" << picture.height();
    // A 400x40000000 picture, which would become 320 wide and 32000000 high, gives no size at all.
    EXPECT_FALSE(mailPictureSize(QSize(400, 40000000)));
}

TEST(MailPicture, DecodesThePhotoAtItsMailSize) {
    QTemporaryDir dir;
    const QString photo = dir.filePath("00001.jpg");
    ASSERT_TRUE(test::writeJpeg(photo, 1200, 1600, QColor(200, 40, 40)));
    const QImage picture = loadMailPicture(photo);
    EXPECT_EQ(picture.size(), QSize(320, 427));
    EXPECT_TRUE(test::nearColour(test::drawnColour(picture), QColor(200, 40, 40)));
    // A file that cannot be read gives a null image rather than an error.
    EXPECT_TRUE(loadMailPicture(dir.filePath("missing.jpg")).isNull());
}
