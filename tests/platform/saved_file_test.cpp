// A whole file is written or the old one stays: also when the disk fills up part way
// through the last write, which Qt's buffered writing takes for success.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>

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

TEST(SavedFile, AReplacedFileKeepsItsPermissionsAndANewOneGetsTheUsersDefault) {
    QTemporaryDir dir;
    const QString kept = dir.filePath("private.htm");
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("old") == 3);
        ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    WriteFailure failure;
    ASSERT_TRUE(saveWholeFile(kept, "new", &failure)) << failure.reason.toStdString();
    EXPECT_EQ(contentsOf(kept), "new");
    EXPECT_EQ(QFile::permissions(kept), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);

    const QString made = dir.filePath("new.htm");
    ASSERT_TRUE(saveWholeFile(made, "text", &failure)) << failure.reason.toStdString();
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

TEST(SavedFile, ACopyIsWholeOrTheOldFileStaysAndAFullDiskKeepsItsNumber) {
    QTemporaryDir dir;
    const QString source = dir.filePath("source.jpg");
    const QString copy = dir.filePath("copy.jpg");
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(QByteArray(600000, 's')) == 600000);
        QFile old(copy);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    }
    WriteFailure failure;
    {
        const test::FileSizeLimit full(100000);
        failure = copyWholeFile(source, copy);
    }
    EXPECT_EQ(failure.systemError, EFBIG);
    EXPECT_EQ(contentsOf(copy), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"copy.jpg", "source.jpg"}));
    failure = copyWholeFile(source, copy);
    EXPECT_FALSE(failure.failed()) << failure.reason.toStdString();
    EXPECT_EQ(contentsOf(copy), contentsOf(source));
    // A source gone is no fault of the disk written to.
    failure = copyWholeFile(dir.filePath("gone.jpg"), copy);
    EXPECT_EQ(failure.reason, "the file could not be read again: No such file or directory");
    EXPECT_EQ(failure.systemError, 0);
    EXPECT_EQ(contentsOf(copy), contentsOf(source));
}

}  // namespace
}  // namespace tresko
