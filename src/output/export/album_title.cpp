#include "output/export/album_title.h"

namespace tresko {

namespace {

QString cleaned(const QString& name) {
    QString title = name;
    // A control character (a line break from an album edited elsewhere) separates words as
    // "/" does; kept, it would break the folder's name and Autorun.inf's line.
    for (QChar& c : title)
        if (c == u'/' || c.category() == QChar::Other_Control) c = u' ';
    for (const QChar removed : {u'\\', u'*', u'?', u'"', u'<', u'>', u'|'}) title.remove(removed);
    return title;
}

}  // namespace

QString cleanAlbumTitle(const QString& name, int albumId) {
    const QString title = cleaned(name);
    return title.isEmpty() ? QStringLiteral("Album #%1").arg(albumId) : title;
}

QString albumFolderName(const QString& name, int albumId) {
    QString folder = cleaned(name);
    folder.replace(u':', u'-');
    folder.remove(u'.');
    folder.replace(u' ', u'_');
    return folder.isEmpty() ? QStringLiteral("Album_%1").arg(albumId) : folder;
}

}  // namespace tresko
