// A program folder with a small album the tests can reason about.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/db/connection.h"
#include "support/temp_program_folder.h"

namespace tresko::test {

class AlbumFixture {
public:
    AlbumFixture();

    TempProgramFolder folder;
    db::Connection connection;  // open on the folder's album

    // Adds photos with the given keys; other fields stay Null.
    void addPhotos(const QStringList& pictureIds);
    void addEvents(const QStringList& names);
};

}  // namespace tresko::test
