/*
 * Tests exportWebAlbum by running it against a fresh WebAlbumFixture and checking the files it
 * writes, the text of its pages, and the progress reports it sends. The tests cover copying and
 * resizing photos, escaping the album's text, clearing an earlier export, refusing before any
 * write, cleaning up after a failure or a cancel, and naming in lower case. exportAlbum wires the
 * progress and cancel callbacks into one Attempt, and filesUnder turns a folder into a sorted list
 * that can be compared with an expected one. Each test builds its own fixture, so no state passes
 * between tests or cases.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

#include <map>
#include <optional>

#include "support/file_bytes.h"
#include "output/export/web_album_export.h"
#include "output/export/web_album_pages.h"
#include "support/pictures.h"
#include "support/file_size_limit.h"
#include "support/web_album_fixture.h"

using namespace tresko;
using test::bytesOf;
using test::writeBytes;
using test::WebAlbumFixture;
using Outcome = WebAlbumResult::Outcome;

namespace {

// Decodes the whole file as UTF-8, so page checks can match non-ASCII text such as "Ćevapi" as a
// QString.
QString textOf(const QString& path) {
    return QString::fromUtf8(bytesOf(path));
}

// Every file under a folder, by its path inside it.
QStringList filesUnder(const QString& folder) {
    QStringList files;
    // QDir::Hidden is needed so that the hidden ".tresko-export" file is listed. Only files are
    // listed, so an empty folder never shows up in the result.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
    // Sorting makes the list independent of the order the iterator walks in, so it can be compared
    // with an expected list that is also sorted.
    files.sort();
    return files;
}

// Everything one export produced: its result and every progress report, in the order they arrived.
struct Attempt {
    WebAlbumResult result;
    std::vector<WebAlbumProgress> progress;
};

// The progress callback appends each report to run. The cancel hook is given the number of reports
// so far, so "done >= 2" cancels once two photos have been reported. Both lambdas capture run by
// reference, which is only valid while exportWebAlbum is running.
Attempt exportAlbum(WebAlbumFixture& fixture, const WebAlbumJob& job, std::function<bool(int done)> cancel = {}) {
    Attempt run;
    WebAlbumCallbacks callbacks;
    callbacks.progress = [&](const WebAlbumProgress& progress) { run.progress.push_back(progress); };
    // Without a cancel function, callbacks.cancelled keeps its default value.
    if (cancel) callbacks.cancelled = [&] { return cancel(int(run.progress.size())); };
    run.result = exportWebAlbum(fixture.program, job, callbacks);
    return run;
}

}  // namespace

TEST(WebAlbumExport, WritesTheTemplateThePhotosTheirPagesAndSoundsAndFillsThePlaceholders) {
    WebAlbumFixture fixture;
    const Attempt run = exportAlbum(fixture, fixture.job());
    ASSERT_EQ(run.result.outcome, Outcome::Exported) << run.result.message.toStdString();
    EXPECT_EQ(run.result.folderName, "Trip-_Rome");
    EXPECT_EQ(run.result.folder, fixture.exportFolder());
    EXPECT_EQ(run.result.indexPage, fixture.exported("trip-_rome.htm"));

    // The expected list starts from every file of the built template except master.htm, which must
    // not appear in the export.
    QStringList expected = filesUnder(QStringLiteral(TRESKO_BUILD_DIR "/export/template"));
    expected.removeAll("master.htm");
    // Only photos 3 and 5 and the album itself have sounds, so only three .wav files are expected.
    expected << "trip-_rome.htm" << "Autorun.inf" << "audio/trip-_rome.wav" << "audio/3.wav" << "audio/5.wav" << ".tresko-export";
    for (int p = 1; p <= WebAlbumFixture::kPhotos; ++p) {
        expected << QStringLiteral("data/%1.jpg").arg(p) << QStringLiteral("data/%1.htm").arg(p);
        // Photo 6 has no source thumbnail, so no t6.jpg is expected; every other photo gets
        // data/t<p>.jpg.
        if (p != 6) expected << QStringLiteral("data/t%1.jpg").arg(p);  // its thumbnail is missing
    }
    expected.sort();
    EXPECT_EQ(filesUnder(fixture.exportFolder()), expected);

    // The sounds are the files of the photo, of the CD for photo 5, and of the album.
    EXPECT_EQ(bytesOf(fixture.exported("audio/3.wav")), bytesOf(fixture.album.folder.path("Audio/00003.wav")));
    // Photo 5's sound, and photo 10's thumbnail on the next line, come from the CD folder rather
    // than the album folder.
    EXPECT_EQ(bytesOf(fixture.exported("audio/5.wav")), bytesOf(QDir(fixture.cd.path()).filePath("Audio/00005.wav")));
    EXPECT_EQ(bytesOf(fixture.exported("data/t10.jpg")), bytesOf(QDir(fixture.cd.path()).filePath("Thumbnails/00010.jpg")));

    const QString index = textOf(run.result.indexPage);
    // "^^" marks a placeholder in the template; any one left in the page means it was not filled.
    EXPECT_FALSE(index.contains("^^")) << "every placeholder filled";
    EXPECT_TRUE(index.contains("<title>Trip: Rome.</title>"));
    EXPECT_TRUE(index.contains(indexCells(WebAlbumFixture::kPhotos)));
    EXPECT_TRUE(index.contains("var albumSound = \"trip-_rome.wav\";"));
    // The page count is 10, one per photo; after three photos are removed in a later test it drops
    // to 7.
    EXPECT_TRUE(textOf(fixture.exported("html/rightctrl.htm")).contains("<span id=\"pages\">10</span>"));
    // Autorun.inf is plain ASCII with CRLF line ends when the name needs nothing beyond ASCII.
    EXPECT_EQ(bytesOf(fixture.exported("Autorun.inf")), "[autorun]\r\nshellexecute=trip-_rome.htm\r\n");

    // The album's order, ties by key, and the status line of each photo as it is done.
    ASSERT_EQ(run.progress.size(), std::size_t(WebAlbumFixture::kPhotos));
    // Positions count from 1, and photoFile is the five-digit zero-padded name, e.g. p = 3 gives
    // "00003.jpg". Photo 2's page shows "----" in place of a year; the others show 1990 + p, e.g.
    // 1993 for photo 3.
    for (int p = 1; p <= WebAlbumFixture::kPhotos; ++p) {
        EXPECT_EQ(run.progress[p - 1].position, p);
        EXPECT_EQ(run.progress[p - 1].count, WebAlbumFixture::kPhotos);
        EXPECT_EQ(run.progress[p - 1].photoFile, QStringLiteral("%1.jpg").arg(p, 5, 10, QLatin1Char('0')));
        EXPECT_TRUE(textOf(fixture.exported(QStringLiteral("data/%1.htm").arg(p))).contains(QStringLiteral("<b>%1</b>").arg(p == 2 ? QStringLiteral("----") : QString::number(1990 + p))))
            << p;
    }
}

TEST(WebAlbumExport, PagesEscapeTheAlbumsTextAndSpeakUtf8) {
    WebAlbumFixture fixture;
    ASSERT_EQ(exportAlbum(fixture, fixture.job()).result.outcome, Outcome::Exported);
    const QByteArray page = bytesOf(fixture.exported("data/1.htm"));
    const QString text = QString::fromUtf8(page);
    EXPECT_TRUE(page.startsWith("<html><head><meta charset=\"utf-8\"></head>"));
    EXPECT_FALSE(text.contains("<script>alert"));
    // <, >, " and & are escaped, while the apostrophe in "Tom's" is left as it is.
    EXPECT_TRUE(text.contains("&lt;script&gt;alert(&quot;hi&quot;)&lt;/script&gt; Tom's &quot;café&quot; — Ćevapi &amp; čaj"));
    EXPECT_TRUE(page.contains("\xc4\x86" "evapi")) << "Ć in UTF-8";
    EXPECT_TRUE(text.contains("<b>Đuro Čolić</b>"));
    EXPECT_TRUE(text.contains("<b>Bob &quot;Bobby&quot; &lt;B&gt;</b>"));
    // A cords link is written only when a position has the form four digits, X, four digits, as in
    // 0123X0456. Bob's position does not, so the page holds exactly one such link.
    EXPECT_TRUE(text.contains("leftctrl.htm?cords=0123X0456\" target=\"leftCtrl\""));
    EXPECT_EQ(text.count("leftctrl.htm?cords="), 1) << "Bob's position is not four digits, X, four digits";
    EXPECT_TRUE(textOf(fixture.exported("data/4.htm")).contains(">Café &lt;Zora&gt;</font>"));
    EXPECT_TRUE(textOf(fixture.exported("data/8.htm")).contains(">Škola &amp; co</font>"));
}

TEST(WebAlbumExport, TheIndexPageShowsTheSubAlbumsNameEscapedInItsTitleAndHeading) {
    struct Case {
        QString name;       // as the sub-album is named
        QString indexPage;  // in the album's folder
        QString shown;      // in <title> and <h1>, as the page's text
    };
    // Spaces become underscores, '<' is dropped, and the folder and page names are lower case. In
    // the second case, text that looks like an escape is escaped again: "&amp;" is shown as
    // "&amp;amp;".
    const std::vector<Case> cases = {
        {"Tom & Jerry <3", "tom_&_jerry_3/tom_&_jerry_3.htm", "Tom &amp; Jerry 3"},
        {"R&amp;D", "r&amp;d/r&amp;d.htm", "R&amp;amp;D"},  // what looks like an escape is text too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        WebAlbumFixture fixture;
        WebAlbumJob job = fixture.job();
        job.albumName = c.name;
        const Attempt run = exportAlbum(fixture, job);
        ASSERT_EQ(run.result.outcome, Outcome::Exported) << run.result.message.toStdString();
        EXPECT_EQ(run.result.indexPage, QDir(fixture.destination.path()).filePath(c.indexPage));
        const QString index = textOf(run.result.indexPage);
        for (const QString element : {"title", "h1"}) {
            // [^<]* captures only text with no tag in it, so an unescaped '<' in the name would
            // break the match. Each element must match exactly once, holding exactly c.shown.
            const QRegularExpression shown(QStringLiteral("<%1>([^<]*)</%1>").arg(element));
            QStringList found;
            for (const QRegularExpressionMatch& match : shown.globalMatch(index)) found << match.captured(1);
            EXPECT_EQ(found, QStringList{c.shown}) << element.toStdString();
        }
    }
}

TEST(WebAlbumExport, PhotosAreResizedOrCopiedByTheOptimisation) {
    struct Case {
        int optimisation;
        // Under optimisation 0, 1600x1200 becomes 620x465 with its ratio kept, and the portrait
        // 600x800 becomes 300x400. The 700x700 photo keeps its size under every optimisation.
        QList<QSize> sizes;  // photos 1 (1600x1200), 2 (600x800), 3 (700x700), 7 (1000x750)
        bool copied;
    };
    const std::vector<Case> cases = {
        {0, {{620, 465}, {300, 400}, {700, 700}, {620, 465}}, false},
        {1, {{500, 375}, {240, 320}, {700, 700}, {500, 375}}, false},
        {2, {{760, 570}, {382, 510}, {700, 700}, {760, 570}}, false},
        {3, {{1600, 1200}, {600, 800}, {700, 700}, {1000, 750}}, true},
        {-1, {{1600, 1200}, {600, 800}, {700, 700}, {1000, 750}}, true},
    };
    for (const Case& c : cases) {
        WebAlbumFixture fixture;
        ASSERT_EQ(exportAlbum(fixture, fixture.job(c.optimisation)).result.outcome, Outcome::Exported) << c.optimisation;
        const int photos[] = {1, 2, 3, 7};
        for (int k = 0; k < 4; ++k) {
            const QString saved = fixture.exported(QStringLiteral("data/%1.jpg").arg(photos[k]));
            EXPECT_EQ(QImageReader(saved).size(), c.sizes[k]) << c.optimisation << " photo " << photos[k];
            // The source is the album's Photos file with a five-digit name, e.g. Photos/00007.jpg
            // for photo 7.
            const QString source = fixture.album.folder.path(QStringLiteral("Photos/%1.jpg").arg(photos[k], 5, 10, QLatin1Char('0')));
            // Under a limit every photo is saved again, one that keeps its size too.
            EXPECT_EQ(bytesOf(saved) == bytesOf(source), c.copied) << c.optimisation << " photo " << photos[k];
        }
    }
}

TEST(WebAlbumExport, ASecondExportClearsTheFirstAndKeepsOtherFolders) {
    WebAlbumFixture fixture;
    ASSERT_EQ(exportAlbum(fixture, fixture.job()).result.outcome, Outcome::Exported);
    const QStringList first = filesUnder(fixture.exportFolder());
    // A stray file inside data/ is expected to be gone after the next export, while the notes
    // folder beside data/ is expected to stay.
    QFile stray(fixture.exported("data/99.jpg"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    ASSERT_TRUE(QDir().mkpath(fixture.exported("notes")));
    QFile kept(fixture.exported("notes/kept.txt"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    // Fewer photos now: the first export's later photos must not stay behind.
    fixture.album.connection.execute("DELETE FROM SubAlbumPhotos WHERE PhotoID IN ('HD00008', 'HD00009', 'CD00010')");

    // The album now holds fewer photos, and optimisation 1 is used so that the photos themselves
    // are written again.
    const Attempt again = exportAlbum(fixture, fixture.job(1));
    ASSERT_EQ(again.result.outcome, Outcome::Exported) << again.result.message.toStdString();
    QStringList expected;
    for (const QString& file : first)
        if (!file.contains(QRegularExpression("^data/t?(8|9|10)\\."))) expected << file;
    expected << "notes/kept.txt";
    expected.sort();
    EXPECT_EQ(filesUnder(fixture.exportFolder()), expected);
    EXPECT_TRUE(textOf(fixture.exported("html/rightctrl.htm")).contains("<span id=\"pages\">7</span>"));
}

// Each case sets up one condition for refusal. The export must fail with the given message text,
// send no progress, and leave both the destination and the program folder trees exactly as they
// were.
TEST(WebAlbumExport, RefusesBeforeTouchingTheDisk) {
    struct Case {
        const char* what;
        std::function<void(WebAlbumFixture&, WebAlbumJob&)> arrange;
        QString message;
    };
    const std::vector<Case> cases = {
        {"an album without photos",
         [](WebAlbumFixture& f, WebAlbumJob& job) { job = f.job(0, WebAlbumFixture::kEmptyAlbumId); },
         "The sub-album Empty holds no photos: there is nothing to export."},
        {"a folder holding other files",
         [](WebAlbumFixture& f, WebAlbumJob&) {
             // An existing album folder that holds an unrelated file counts as "other files".
             QDir().mkpath(f.exportFolder());
             QFile other(f.exported("letter.txt"));
             other.open(QIODevice::WriteOnly);
             other.write("Dear all");
         },
         "already holds other files"},
        {"a folder holding an index page but no Autorun.inf",
         [](WebAlbumFixture& f, WebAlbumJob&) {
             // An empty index page without Autorun.inf beside it is also counted as other files.
             QDir().mkpath(f.exportFolder());
             QFile other(f.exported("trip-_rome.htm"));
             other.open(QIODevice::WriteOnly);
         },
         "already holds other files"},
        {"the template's own folder",
         [](WebAlbumFixture& f, WebAlbumJob& job) {
             // The destination is the folder that holds the template, and the name "Template"
             // points the album at the template folder itself.
             job.destination = f.album.folder.path("export");
             job.albumName = "Template";
         },
         "cannot be written into or around the page template"},
        {"a folder inside the template",
         [](WebAlbumFixture& f, WebAlbumJob& job) { job.destination = f.album.folder.path("export/template/html"); },
         "cannot be written into or around the page template"},
        {"an index page named as a page of the template",
         [](WebAlbumFixture& f, WebAlbumJob& job) {
             job.destination = f.destination.path();
             // The name "Frameset" gives the index page frameset.htm, the same name as a page of
             // the template.
             job.albumName = "Frameset";
         },
         "its index page would replace the template's page frameset.htm"},
        {"a template without its data folder",
         [](WebAlbumFixture& f, WebAlbumJob&) { QDir(f.album.folder.path("export/template/data")).removeRecursively(); },
         "has no data/"},
    };
    for (const Case& c : cases) {
        WebAlbumFixture fixture;
        WebAlbumJob job = fixture.job();
        c.arrange(fixture, job);
        // Both trees are listed before the export so that the refusal can be shown to have written
        // or removed nothing.
        const QStringList before = filesUnder(fixture.destination.path()) + filesUnder(fixture.album.folder.root());
        const Attempt run = exportAlbum(fixture, job);
        EXPECT_EQ(run.result.outcome, Outcome::Failed) << c.what;
        EXPECT_TRUE(run.result.message.contains(c.message)) << c.what << ": " << run.result.message.toStdString();
        EXPECT_EQ(filesUnder(fixture.destination.path()) + filesUnder(fixture.album.folder.root()), before) << c.what;
        EXPECT_TRUE(run.progress.empty()) << c.what;
    }
}

TEST(WebAlbumExport, ADestinationThatCannotBeWrittenFailsAndLeavesNothing) {
    struct Case {
        const char* what;
        // A byte limit on the files written while the guard is alive; the value 0 puts no guard in
        // place.
        rlim_t fileSize;  // 0: no limit
        bool destinationIsAFile;
        QString message;
    };
    const std::vector<Case> cases = {
        {"a full disk: the first photo does not fit", 100000, false, "Could not copy"},
        {"a destination below a file, which not even root can write into", 0, true, "Could not make the folder"},
    };
    for (const Case& c : cases) {
        WebAlbumFixture fixture;
        // Noise does not compress: the first photo is larger than the limit.
        ASSERT_TRUE(test::noisyImage(800, 600).save(fixture.album.folder.path("Photos/00001.jpg"), "JPEG", 90));
        // Optimisation 3 copies photos whole, so the noisy photo keeps its size and hits the
        // limit.
        WebAlbumJob job = fixture.job(3);
        if (c.destinationIsAFile) {
            QFile file(fixture.destination.filePath("file"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            job.destination = file.fileName();
        }
        Attempt run;
        {
            // The guard lives only in this block, so the checks that follow and the fixture's
            // teardown run without a limit.
            std::optional<test::FileSizeLimit> full;
            if (c.fileSize) full.emplace(c.fileSize);
            run = exportAlbum(fixture, job);
        }
        EXPECT_EQ(run.result.outcome, Outcome::Failed) << c.what;
        EXPECT_TRUE(run.result.message.contains(c.message)) << c.what << ": " << run.result.message.toStdString();
        // Even in the case where the folder was already made, it must not remain after the
        // failure.
        EXPECT_FALSE(QFileInfo::exists(fixture.exportFolder())) << c.what << ": the folder it made went again";
    }
}

TEST(WebAlbumExport, CancelStopsBetweenPhotos) {
    WebAlbumFixture fixture;
    // The export is cancelled on the third check, after two photos have been reported, so exactly
    // two reports are expected.
    const Attempt run = exportAlbum(fixture, fixture.job(), [](int done) { return done >= 2; });
    EXPECT_EQ(run.result.outcome, Outcome::Cancelled);
    EXPECT_EQ(run.result.message, "The export was cancelled; nothing of it was kept.");
    EXPECT_EQ(run.progress.size(), 2u);
    // Hidden entries are included, so not even the hidden marker file may remain.
    EXPECT_TRUE(QDir(fixture.destination.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST(WebAlbumExport, AnExportThatFailsOrIsCancelledLeavesTheEarlierAlbumAsItWas) {
    struct Case {
        const char* what;
        bool fullDisk;  // else cancelled after the third photo
        Outcome outcome;
    };
    for (const Case& c : {Case{"a full disk", true, Outcome::Failed}, Case{"Cancel", false, Outcome::Cancelled}}) {
        WebAlbumFixture fixture;
        // Only photo 4 is made noisy. The first export, at optimisation 0, shrinks it and
        // succeeds.
        ASSERT_TRUE(test::noisyImage(800, 600).save(fixture.album.folder.path("Photos/00004.jpg"), "JPEG", 90));
        ASSERT_EQ(exportAlbum(fixture, fixture.job(0)).result.outcome, Outcome::Exported) << c.what;
        const QStringList files = filesUnder(fixture.destination.path());
        std::map<QString, QByteArray> earlier;
        // Records each earlier file's bytes, so the checks can show that nothing was overwritten,
        // not only that the names match.
        for (const QString& file : files) earlier[file] = bytesOf(fixture.destination.filePath(file));

        Attempt again;
        {
            // Only the noisy photo, copied whole, is larger than the disk's room.
            std::optional<test::FileSizeLimit> full;
            if (c.fullDisk) full.emplace(100000);
            // In the full-disk case the cancel hook never fires; in the Cancel case it fires after
            // the third photo.
            again = exportAlbum(fixture, fixture.job(3), [&](int done) { return !c.fullDisk && done >= 3; });
        }
        EXPECT_EQ(again.result.outcome, c.outcome) << c.what;
        if (c.fullDisk) {
            EXPECT_TRUE(again.result.message.endsWith("Nothing of this export was kept; the album exported there before is as it was."))
                << again.result.message.toStdString();
        }
        // The earlier album's files must match by name and, in the loop below, by bytes.
        EXPECT_EQ(filesUnder(fixture.destination.path()), files) << c.what;
        for (const auto& [file, bytes] : earlier)
            EXPECT_TRUE(bytesOf(fixture.destination.filePath(file)) == bytes) << c.what << ": " << file.toStdString();
    }
}

TEST(WebAlbumExport, FolderAndIndexPageAreNamedInLowerCaseAndEveryLinkAgrees) {
    struct Case {
        QString name;
        QString folderName;
        QString title;
        QString soundLink;
        bool utf16;  // beyond ASCII Windows reads Autorun.inf only as UTF-16 with its mark
    };
    const std::vector<Case> cases = {
        {"Ljeto Čiovo", "Ljeto_Čiovo", "Ljeto Čiovo", "ljeto_%C4%8Diovo.wav", true},
        // Control characters from an album edited by other tools reach no file name and no line.
        {"line1\nline2\tx\r\ny", "line1_line2_x__y", "line1 line2 x  y", "line1_line2_x__y.wav", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folderName.toStdString());
        WebAlbumFixture fixture;
        // The sub-album is renamed both in the database and in the job, so the two names agree.
        fixture.album.connection.execute("UPDATE SubAlbums SET AlbumName = ? WHERE AlbumID = 1", {c.name});
        // Leaves a single photo, HD00001, so that the export is small.
        fixture.album.connection.execute("DELETE FROM PhotoAlbum WHERE PictureID <> 'HD00001'");
        WebAlbumJob job = fixture.job();
        job.albumName = c.name;
        const Attempt run = exportAlbum(fixture, job);
        ASSERT_EQ(run.result.outcome, Outcome::Exported) << run.result.message.toStdString();
        EXPECT_EQ(run.result.folderName, c.folderName);
        // The folder on disk is the lower-case folderName, e.g. "Ljeto_Čiovo" becomes
        // "ljeto_čiovo".
        const QString disk = c.folderName.toLower();
        const QString folder = fixture.destination.filePath(disk);
        EXPECT_EQ(run.result.indexPage, QDir(folder).filePath(disk + ".htm"));
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath("audio/" + disk + ".wav")));
        const QString index = textOf(run.result.indexPage);
        // The sound link is percent-encoded UTF-8, e.g. "č" becomes "%C4%8D" in
        // "ljeto_%C4%8Diovo.wav".
        EXPECT_TRUE(index.contains("var albumSound = \"" + c.soundLink + "\";"));
        EXPECT_TRUE(index.contains("<title>" + c.title + "</title>"));
        const QByteArray autorun = bytesOf(QDir(folder).filePath("Autorun.inf"));
        // FF FE is the little-endian UTF-16 byte order mark.
        EXPECT_EQ(autorun.startsWith("\xff\xfe"), c.utf16);
        // Skips the two mark bytes and reads (size - 2) / 2 UTF-16 code units.
        const QString autorunText = c.utf16 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(autorun.constData() + 2),
                                                                 (autorun.size() - 2) / 2)
                                            : QString::fromLatin1(autorun);
        EXPECT_EQ(autorunText, "[autorun]\r\nshellexecute=" + disk + ".htm\r\n");
        // Walks every entry, folders included, under the destination and checks that no name holds
        // a control character.
        QDirIterator every(fixture.destination.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (every.hasNext()) {
            const QString name = QFileInfo(every.next()).fileName();
            for (const QChar character : name) EXPECT_NE(character.category(), QChar::Other_Control) << name.toStdString();
        }
    }
}
