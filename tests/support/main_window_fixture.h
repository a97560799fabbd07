// A started Tresko in a program folder of the test's own: its main window loaded and wired
// by the program's own start, shown at 1280 x 800, with the sub-albums the test asks for.
#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

#include "shell/app_context.h"
#include "shell/main_window.h"
#include "support/temp_program_folder.h"

namespace tresko::test {

struct SubAlbum {
    QString name;
    QVariant description;
};

// The keys HD00001 to HD<count>.
inline QStringList photoIds(int count) {
    QStringList ids;
    for (int n = 1; n <= count; ++n) ids << QStringLiteral("HD%1").arg(n, 5, 10, QLatin1Char('0'));
    return ids;
}

class MainWindowFixture {
public:
    explicit MainWindowFixture(const std::vector<SubAlbum>& subAlbums = {}, const QStringList& photos = {});
    ~MainWindowFixture();

    // Reads the shared recordsets again after the test changed the album beneath them:
    // the ones that are open (the photos and memberships wait for a window).
    void requeryShared();
    // Clicks the album at this row of the start page's list of albums (1, the master album),
    // which opens it in the viewer, and lets what that set off run. False when the list
    // does not show the album named.
    bool viewFromStartPage(int row, const QString& album);

    TempProgramFolder folder;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<MDIForm1> window;
};

}  // namespace tresko::test
