// tresko-bench-qt-floor MEDIA_FOLDER WIDTH HEIGHT
// The floor of a start: the least a Qt Widgets program does to show the start page's two
// pictures, the background decoded at the window's size and the panel centred on it, in a
// window of WIDTH x HEIGHT, until the window is exposed and painted; it then prints
// "started" and leaves at once. It links Qt Widgets alone.
#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

#include <cstdio>
#include <unistd.h>

#include "first_paint.h"

namespace {

QPixmap picture(const QString& path, QSize size = {}) {
    QImageReader reader(path);
    if (size.isValid()) reader.setScaledSize(size);
    return QPixmap::fromImage(reader.read());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const QDir media(arguments.value(1));
    const QSize size(arguments.value(2).toInt(), arguments.value(3).toInt());
    if (arguments.size() != 4 || size.isEmpty()) {
        std::fprintf(stderr, "usage: tresko-bench-qt-floor MEDIA_FOLDER WIDTH HEIGHT\n");
        return 2;
    }
    QWidget window;
    window.resize(size);
    auto* background = new QLabel(&window);
    background->setGeometry(window.rect());
    background->setPixmap(picture(media.filePath(QStringLiteral("StartBackground.jpg")), size));
    auto* panel = new QLabel(&window);
    panel->setPixmap(picture(media.filePath(QStringLiteral("StartPanel.png"))));
    panel->resize(panel->sizeHint());
    panel->move(window.rect().center() - panel->rect().center());
    if (background->pixmap().isNull() || panel->pixmap().isNull()) {
        std::fprintf(stderr, "the start page's pictures are not in %s\n", qPrintable(media.path()));
        return 1;
    }
    window.show();
    if (!waitForFirstPaint(window)) return 1;
    std::printf("started\n");
    std::fflush(stdout);
    ::_exit(0);
}
