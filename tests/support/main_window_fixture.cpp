/*
 * Builds the fixture's program folder before the program starts: the start page's pictures are
 * copied into Media, and the requested sub-albums and photo keys go into the album database in one
 * committed transaction. Only then is an AppContext created on that folder and the main window
 * loaded, sized and shown. The constructor throws when the window does not load or is never
 * exposed, so a test never runs against a half-started program.
 */
#include "support/main_window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <stdexcept>

#include "app/program_start.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "shell/start_page.h"

namespace tresko::test {

MainWindowFixture::MainWindowFixture(const std::vector<SubAlbum>& subAlbums, const QStringList& photos) {
    // The start page's pictures, as the build lays them out.
    const QDir media(QStringLiteral(TRESKO_SOURCE_DIR "/resources/Media"));
    for (const QString& name : media.entryList(QDir::Files))
        QFile::copy(media.filePath(name), folder.path(QStringLiteral("Media/") + name));
    {
        // The connection and its transaction live in this inner block, so their scope ends, after
        // the commit, before AppContext opens the same folder.
        db::Connection album;
        album.open(folder.path(QStringLiteral("Data/Photo_Album.db")));
        db::Transaction transaction(album);
        for (const SubAlbum& subAlbum : subAlbums)
            album.execute(QStringLiteral("INSERT INTO SubAlbums (AlbumName, Description) VALUES (?, ?)"),
                          {subAlbum.name, subAlbum.description});
        for (const QString& photo : photos)
            album.execute(QStringLiteral("INSERT INTO PhotoAlbum (PictureID) VALUES (?)"), {photo});
        transaction.commit();
    }
    context = std::make_unique<AppContext>(folder.root());
    window = loadMainWindow(*context);
    if (!window) throw std::runtime_error("the album did not start or the main window did not load");
    window->resize(1280, 800);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) throw std::runtime_error("the main window was not shown");
}

MainWindowFixture::~MainWindowFixture() {
    // The window, loaded from the context, goes first, then the context, and both go before the
    // folder member is removed.
    window.reset();
    context.reset();
}

bool MainWindowFixture::viewFromStartPage(int row, const QString& album) {
    Startup* page = window->startPage();
    QTest::mouseClick(page->Image5, Qt::LeftButton);
    auto* albums = page->findChild<QTableWidget*>(QStringLiteral("MSFlexGrid1"));
    // A missing list, a row past the end, an empty first cell or different text each return false
    // before any click.
    if (!albums || row >= albums->rowCount() || !albums->item(row, 0) || albums->item(row, 0)->text() != album) return false;
    // Clicks 10 px in from the left and 3 px below the row's top edge, which lands inside that
    // row's first column.
    QTest::mouseClick(albums->viewport(), Qt::LeftButton, {}, QPoint(10, albums->rowViewportPosition(row) + 3));
    // Lets the events the click queued run before the caller checks what it opened.
    QApplication::processEvents();
    return true;
}

void MainWindowFixture::requeryShared() {
    for (db::Recordset* shared : context->data.recordsets())
        if (shared->isOpen()) shared->requery();
}

}  // namespace tresko::test
