// A whole file is written or the old one stays: also when the disk fills up part way
// through the last write, which Qt's buffered writing takes for success.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>

#include "platform/saved_file.h"
#include "support/child_role.h"
#include "support/file_size_limit.h"

namespace tresko {
namespace {

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// In a child that notes what it flushes and renames: a page saved whole, then copied, each
// over an older file of its name.
const test::ChildRoleRegistration kSaves("saved-files", [] {
    const QDir folder(test::childSetting("TRESKO_SAVE_FOLDER"));
    WriteFailure failure;
    if (!saveWholeFile(folder.filePath("page.htm"), "the new page", &failure)) return 1;
    if (copyWholeFile(folder.filePath("page.htm"), folder.filePath("copy.htm")).failed()) return 2;
    return 0;
});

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

// A file whose bytes were still only in memory when it took its name would, after a power cut,
// replace the old file with an empty or partial one. The order of the system calls shows it.
TEST(SavedFile, EachFileIsFlushedToTheDiskBeforeItTakesItsName) {
    QTemporaryDir dir;
    for (const char* name : {"page.htm", "copy.htm"}) {
        QFile old(dir.filePath(name));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    }
    const QString log = dir.filePath("flushes.log");
    QProcessEnvironment settings;
    settings.insert("LD_PRELOAD", TRESKO_FLUSH_LOG_LIBRARY);
    settings.insert("TRESKO_FLUSH_LOG", log);
    settings.insert("TRESKO_SAVE_FOLDER", dir.path());
    // Under AddressSanitizer its runtime is then no longer the first library loaded.
    const QString sanitizer = qEnvironmentVariable("ASAN_OPTIONS");
    settings.insert("ASAN_OPTIONS", (sanitizer.isEmpty() ? "" : sanitizer + ":") + "verify_asan_link_order=0");
    const auto child = test::startChild("saved-files", settings);
    ASSERT_TRUE(child->waitForFinished(60000));
    ASSERT_EQ(child->exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(child->exitCode(), 0);
    EXPECT_EQ(contentsOf(dir.filePath("copy.htm")), "the new page");

    const QStringList calls = QString::fromLatin1(contentsOf(log)).split(u'\n', Qt::SkipEmptyParts);
    for (const char* name : {"page.htm", "copy.htm"}) {
        struct stat saved {};
        ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(name)).constData(), &saved), 0) << name;
        const QString file = QStringLiteral("%1:%2").arg(saved.st_dev).arg(saved.st_ino);
        const qsizetype renamed = calls.indexOf("renamed " + file);
        ASSERT_GE(renamed, 0) << name << " did not take its name by a rename: " << calls.join(" | ").toStdString();
        const qsizetype flushed = calls.indexOf("flushed " + file);
        EXPECT_TRUE(flushed >= 0 && flushed < renamed) << name << ": " << calls.join(" | ").toStdString();
    }
}

}  // namespace
}  // namespace tresko
