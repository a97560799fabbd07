// A web export killed at every moment of its write, over an album exported before and
// over none: what it leaves is never a broken album in the album's place, and the next
// export to that place clears it and writes a whole album.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <iostream>

#include "output/export/web_album_export.h"
#include "support/killed_child.h"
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
        if (c.earlier) {
            keepNotes(fixture.exportFolder());
            ASSERT_EQ(exportAlbum(fixture, kEarlierOptimisation), Outcome::Exported);
        }
        test::WriterChild child(valuesFor(fixture), c.moment);
        const test::ChildEnd end = child.run();
        ASSERT_TRUE(end.started && end.killed && !end.written) << end.output.toStdString();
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
