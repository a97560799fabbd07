// A whole file is written or the old one stays: also when the disk fills up part way
// through the last write, which Qt's buffered writing takes for success.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

#include "platform/saved_file.h"
#include "support/file_size_limit.h"

namespace tresko {
namespace {

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SavedFile, WritesTheWholeFileOrKeepsTheOldOne) {
    struct Case {
        const char* what;
        qint64 size;
        bool fits;
    };
    // The limit is 10,000 bytes: a file that ends past it is cut in its one and only write.
    const Case cases[] = {{"well under the limit", 4000, true},
                          {"just past the limit", 10500, false},
                          {"many times the limit", 100000, false}};
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("page.htm");
        const QByteArray old("the earlier page");
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        }
        const QByteArray bytes(c.size, 'x');
        WriteFailure failure;
        bool saved = false;
        {
            const test::FileSizeLimit full(10000);
            saved = saveWholeFile(path, bytes, &failure);
        }
        EXPECT_EQ(saved, c.fits) << c.what;
        EXPECT_EQ(contentsOf(path), c.fits ? bytes : old) << c.what;
        if (!c.fits) {
            EXPECT_EQ(failure.reason, "File too large") << c.what;
            EXPECT_EQ(failure.systemError, EFBIG) << c.what;
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"page.htm"}) << c.what << ": nothing left beside it";
    }
}

TEST(SavedFile, AFolderThatCannotHoldTheFileGivesTheReason) {
    QTemporaryDir dir;
    WriteFailure failure;
    EXPECT_FALSE(saveWholeFile(dir.filePath("missing/page.htm"), "text", &failure));
    EXPECT_EQ(failure.systemError, ENOENT);
    EXPECT_EQ(failure.reason, "No such file or directory");
}

}  // namespace
}  // namespace tresko
