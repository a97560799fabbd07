// A web export killed at every moment of its write, over an album exported before and
// over none: what it leaves is never a broken album in the album's place, and the next
// start, or the next export to that place, clears it.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPushButton>
#include <QTest>

#include <iostream>
#include <map>

#include "album/pending_files.h"
#include "app/program_start.h"
#include "output/export/web_album_export.h"
#include "output/export_dialog.h"
#include "platform/bound/data_list.h"
#include "platform/drive_list.h"
#include "shell/app_context.h"
#include "support/killed_child.h"
#include "support/list_clicks.h"
#include "support/message_recorder.h"
#include "support/web_album_fixture.h"

using namespace tresko;
using test::WebAlbumFixture;
using Outcome = WebAlbumResult::Outcome;

namespace {

// The width of photo 1 tells the exports apart: copied whole, or made smaller.
constexpr int kEarlierOptimisation = 3;  // 1600 pixels
constexpr int kKilledOptimisation = 0;   // 620
constexpr int kNextOptimisation = 2;     // 760

// Everything in an album's folder but the user's own folder that it keeps.
QStringList entriesUnder(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = QDir(folder).relativeFilePath(it.next());
        if (!entry.startsWith("notes")) entries << entry;
    }
    entries.sort();
    return entries;
}

QString textOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// What a folder holds: "none", "whole <width of photo 1>" or "partial".
QString albumIn(const QString& folder, const QStringList& wholeAlbum) {
    if (!QFileInfo::exists(folder)) return QStringLiteral("none");
    const QString index = textOf(QDir(folder).filePath("trip-_rome.htm"));
    if (entriesUnder(folder) != wholeAlbum || index.isEmpty() || index.contains("^^")) return QStringLiteral("partial");
    return QStringLiteral("whole %1").arg(QImageReader(QDir(folder).filePath("data/1.jpg")).size().width());
}

QString widthOf(int optimisation) {
    return QStringLiteral("whole %1").arg(optimisation == 3 ? 1600 : optimisation == 0 ? 620 : 760);
}

class WebAlbumKilled : public ::testing::Test {
protected:
    WebAlbumKilled() {
        if (test::inWriterChild()) return;
        // The names of a whole album.
        WebAlbumFixture reference;
        EXPECT_EQ(exportAlbum(reference, kEarlierOptimisation), Outcome::Exported);
        wholeAlbum = entriesUnder(reference.exportFolder());
    }

    static void keepNotes(const QString& album) {
        QDir().mkpath(QDir(album).filePath("notes"));
        QFile notes(QDir(album).filePath("notes/kept.txt"));
        if (notes.open(QIODevice::WriteOnly)) notes.write("ours");
    }

    static Outcome exportAlbum(WebAlbumFixture& fixture, int optimisation) {
        WebAlbumResult result = exportWebAlbum(fixture.program, fixture.job(optimisation), {});
        EXPECT_EQ(result.outcome, Outcome::Exported) << result.message.toStdString();
        return result.outcome;
    }

    static QHash<QString, QString> valuesFor(const WebAlbumFixture& fixture) {
        return {{"TRESKO_TEST_PROGRAM", fixture.album.folder.root()},
                {"TRESKO_TEST_DESTINATION", fixture.destination.path()},
                {"TRESKO_TEST_CD", fixture.cd.path()}};
    }

    // Exports the earlier album there when asked to (with the user's notes in it), then lets
    // this test's child export over it, killed at the moment.
    static void killAt(WebAlbumFixture& fixture, bool earlier, const QString& moment) {
        if (earlier) {
            keepNotes(fixture.exportFolder());
            ASSERT_EQ(exportAlbum(fixture, kEarlierOptimisation), Outcome::Exported);
        }
        test::WriterChild child(valuesFor(fixture), moment);
        const test::ChildEnd end = child.run();
        ASSERT_TRUE(end.started && end.killed && !end.written) << end.output.toStdString();
    }

    // In the child: the export its parent set up, to be killed on the way.
    static void exportInChild() {
        db::Connection album;
        album.open(QDir(test::childValue("TRESKO_TEST_PROGRAM")).filePath("Data/Photo_Album.db"));
        const WebAlbumJob job = WebAlbumFixture::jobFor(album, test::childValue("TRESKO_TEST_DESTINATION"),
                                                        test::childValue("TRESKO_TEST_CD"), kKilledOptimisation);
        const ProgramFolder program(test::childValue("TRESKO_TEST_PROGRAM"));
        test::sayAboutToWrite();
        const WebAlbumResult result = exportWebAlbum(program, job, {});
        if (result.outcome == Outcome::Exported) test::sayWritten();
    }

    // In the child: the export as the user starts it in the dialog, to be killed on the way.
    static void exportFromDialogInChild() {
        test::MessageRecorder messages(MessageAnswer::No);
        AppContext context(test::childValue("TRESKO_TEST_PROGRAM"));
        if (!context.store.start(askWith(nullptr))) return;
        context.data.openSharedRecordsets();
        const QString destination = test::childValue("TRESKO_TEST_DESTINATION");
        const QString cd = test::childValue("TRESKO_TEST_CD");
        constexpr qint64 kRoom = qint64(1) << 34;
        Export dialog(context, nullptr, [destination, cd] {
            return std::vector<Volume>{{destination, "USB stick", false, true, false, kRoom, kRoom}, {cd, "PHOTOS", true, true}};
        });
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog)) return;
        test::clickRow(dialog.SubAlbumList, WebAlbumFixture::kAlbumName);
        test::chooseDrive(dialog.Drive1, destination);
        test::sayAboutToWrite();
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        if (messages.messages.size() == 1 && messages.messages[0].text.contains("exported successfully")) test::sayWritten();
    }

    // What the album's place and the folders beside it hold.
    QString found(const WebAlbumFixture& fixture) const {
        QStringList beside = QDir(fixture.destination.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        beside.removeAll("trip-_rome");
        return albumIn(fixture.exportFolder(), wholeAlbum) + (beside.isEmpty() ? QString() : " beside: " + beside.join(' '));
    }

    QStringList wholeAlbum;
};

}  // namespace

TEST_F(WebAlbumKilled, AtEachStepTheNextExportReplacesWhatWasLeft) {
    if (test::inWriterChild()) return exportInChild();
    struct Case {
        QString moment;
        bool earlier;        // an album was exported to that place before
        QString afterKill;  // what the place then holds
    };
    const QString earlier = widthOf(kEarlierOptimisation);
    const QString killed = widthOf(kKilledOptimisation);
    const std::vector<Case> cases = {
        {"whole-folder:begun", true, earlier},
        {"web-export:template-copied", true, earlier},  // the index page and Autorun.inf not yet written
        {"web-export:photo-5", true, earlier},
        {"web-export:written", true, earlier},
        {"whole-folder:earlier-aside", true, "none"},  // the earlier album waits beside its place
        {"whole-folder:in-place", true, killed},
        {"whole-folder:emptied", true, killed},
        {"web-export:template-copied", false, "none"},
        {"whole-folder:in-place", false, killed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment.toStdString() + (c.earlier ? " over an earlier album" : " over none"));
        WebAlbumFixture fixture;
        ASSERT_NO_FATAL_FAILURE(killAt(fixture, c.earlier, c.moment));
        EXPECT_EQ(albumIn(fixture.exportFolder(), wholeAlbum), c.afterKill);

        ASSERT_EQ(exportAlbum(fixture, kNextOptimisation), Outcome::Exported);
        EXPECT_EQ(found(fixture), widthOf(kNextOptimisation)) << "nothing left beside it";
        if (c.earlier) {
            EXPECT_EQ(textOf(fixture.exported("notes/kept.txt")), "ours");
        }
    }
}

TEST_F(WebAlbumKilled, KilledAtSpreadMomentsTheNextExportFindsAWholeAlbumOrNone) {
    if (test::inWriterChild()) return exportInChild();
    WebAlbumFixture fixture;
    ASSERT_EQ(exportAlbum(fixture, kEarlierOptimisation), Outcome::Exported);
    // How long an export takes here, from the child's start of it to its end.
    test::ChildEnd whole = test::WriterChild(valuesFor(fixture)).run();
    ASSERT_TRUE(whole.written && whole.writeMs >= 0) << whole.output.toStdString();
    const QString earlier = widthOf(kEarlierOptimisation);
    const QString killed = widthOf(kKilledOptimisation);
    constexpr int kKills = 12;
    for (int k = 0; k < kKills; ++k) {
        ASSERT_EQ(exportAlbum(fixture, kEarlierOptimisation), Outcome::Exported);
        const double delay = double(whole.writeMs) * (k + 0.5) / kKills;
        const test::ChildEnd end = test::WriterChild(valuesFor(fixture)).killAfter(delay);
        ASSERT_TRUE(end.started) << end.output.toStdString();
        const QString afterKill = found(fixture);
        // The place holds the earlier album or the new one, whole; or, between the two
        // renames, none while the earlier one waits beside it.
        EXPECT_TRUE(afterKill.startsWith(earlier) || afterKill.startsWith(killed) ||
                    afterKill.startsWith("none beside: trip-_rome.old"))
            << afterKill.toStdString();
        ASSERT_EQ(exportAlbum(fixture, kNextOptimisation), Outcome::Exported);
        const QString afterNext = found(fixture);
        EXPECT_EQ(afterNext, widthOf(kNextOptimisation));
        std::cout << "kill -9 " << k + 1 << " of " << kKills << " at " << qRound(delay) << " of " << whole.writeMs << " ms"
                  << (end.written ? " (after its end)" : "") << ": found " << afterKill.toStdString()
                  << "; the next export: " << afterNext.toStdString() << std::endl;
    }
}

TEST_F(WebAlbumKilled, AtEachStepTheStartLeavesAWholeAlbumInItsPlaceNothingBesideItAndTheUsersFiles) {
    if (test::inWriterChild()) return exportFromDialogInChild();
    struct Case {
        QString moment;
        bool earlier;        // an album was exported to that place before
        QString afterStart;  // what the place holds after the start
    };
    const QString earlier = widthOf(kEarlierOptimisation);
    const QString killed = widthOf(kKilledOptimisation);
    const std::vector<Case> cases = {
        {"whole-folder:begun", true, earlier},          // the new album begun beside its place
        {"web-export:photo-5", true, earlier},          // half its photos written
        {"web-export:written", true, earlier},          // whole beside its place, before the first rename
        {"whole-folder:earlier-aside", true, earlier},  // between the two renames: no album in the place
        {"whole-folder:in-place", true, killed},        // after the second rename, the earlier album still aside
        {"whole-folder:emptied", true, killed},         // the earlier album half removed
        {"web-export:written", false, "none"},
        {"whole-folder:in-place", false, killed},
    };
    // The user's own, beside the album and with names like its own.
    const std::map<QString, QByteArray> users = {
        {"Holiday plans.txt", "plans"}, {"trip-_rome.older/kept.txt", "older"}, {"trip-_rome.new.txt", "not ours"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment.toStdString() + (c.earlier ? " over an earlier album" : " over none"));
        WebAlbumFixture fixture;
        const QDir destination(fixture.destination.path());
        for (const auto& [name, text] : users) {
            ASSERT_TRUE(destination.mkpath(QFileInfo(name).path()));
            QFile file(destination.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        }
        ASSERT_NO_FATAL_FAILURE(killAt(fixture, c.earlier, c.moment));
        EXPECT_EQ(pendingExports(fixture.album.connection), QStringList{fixture.exportFolder()});

        {
            test::MessageRecorder messages;
            const std::unique_ptr<RunningProgram> program = startProgram(fixture.album.folder.root());
            ASSERT_NE(program, nullptr);
            EXPECT_TRUE(messages.messages.empty());
        }
        // Nothing but the album and the user's own.
        QStringList expected = {"Holiday plans.txt", "trip-_rome.new.txt", "trip-_rome.older"};
        if (c.afterStart != "none") expected << "trip-_rome";
        expected.sort();
        QStringList beside = destination.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        beside.sort();
        EXPECT_EQ(beside, expected);
        EXPECT_EQ(albumIn(fixture.exportFolder(), wholeAlbum), c.afterStart);
        for (const auto& [name, text] : users) EXPECT_EQ(textOf(destination.filePath(name)).toUtf8(), text) << name.toStdString();
        if (c.earlier) {
            EXPECT_EQ(textOf(fixture.exported("notes/kept.txt")), "ours");
        }
        EXPECT_TRUE(pendingExports(fixture.album.connection).isEmpty());
    }
}
