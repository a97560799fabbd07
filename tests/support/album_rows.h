// What an album file holds, for comparing albums by their contents: the file's own bytes
// change with every start (SQLite counts each change of the file) while its rows stay.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace tresko::test {

// Every row of every table with its rowid, and the AUTOINCREMENT counters (whose own rows
// have no identity worth keeping).
inline QString rowsOf(const QString& path) {
    db::Connection album;
    album.open(path, db::Connection::Mode::ReadOnly);
    QStringList lines;
    for (const char* table : {"PhotoAlbum", "Events", "Places", "Appearances", "SubAlbums", "SubAlbumPhotos", "sqlite_sequence"}) {
        db::Statement rows(album, table == QLatin1String("sqlite_sequence")
                                      ? QStringLiteral("SELECT * FROM sqlite_sequence ORDER BY name")
                                      : QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
        while (rows.step()) {
            QStringList cells{QLatin1String(table)};
            for (int c = 0; c < rows.columnCount(); ++c) cells << (rows.column(c).isNull() ? QStringLiteral("<null>") : rows.column(c).toString());
            lines << cells.join(u'|');
        }
    }
    return lines.join(u'\n');
}

}  // namespace tresko::test
