#include "support/main_window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <stdexcept>

#include "app/program_start.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace tresko::test {

MainWindowFixture::MainWindowFixture(const std::vector<SubAlbum>& subAlbums, const QStringList& photos) {
    // The start page's pictures, as the build lays them out.
    const QDir media(QStringLiteral(TRESKO_SOURCE_DIR "/resources/Media"));
    for (const QString& name : media.entryList(QDir::Files))
        QFile::copy(media.filePath(name), folder.path(QStringLiteral("Media/") + name));
    {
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
    window.reset();
    context.reset();
}

void MainWindowFixture::requeryShared() {
    for (db::Recordset* shared : context->data.recordsets())
        if (shared->isOpen()) shared->requery();
}

}  // namespace tresko::test
