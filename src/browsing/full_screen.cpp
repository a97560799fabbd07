/*
 * Shows rsZoom's photos one at a time on a frameless black dialog, steps through the recordset on
 * the arrow keys and pans a picture larger than the screen by dragging. Each photo is loaded by
 * showPhoto and placed by makeFull, and stepForward then moves the cursor one row past it, so the
 * other key handlers step relative to that. The slide show and the return to the zoom window are
 * asked for through signals; the loaded picture is also kept in the program state.
 */
#include "browsing/full_screen.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "platform/db/db_error.h"
#include "platform/imaging/picture.h"
#include "platform/message_box.h"
#include "shell/app_context.h"

namespace tresko {

namespace {

// The window's own caption is never shown; its messages go under the name the user knows it by.
const QString kTitle = QStringLiteral("Full Screen");

}  // namespace

FullScreen::FullScreen(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), context_(context) {
    setObjectName(QStringLiteral("FullScreen"));
    setWindowTitle(QStringLiteral("Form1"));
    // Autofill with a black window colour makes everything around the picture black.
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The filter sends presses and drags on the picture to eventFilter; without mouse tracking,
    // moves arrive only while a button is held.
    Image1->installEventFilter(this);
    Image1->setMouseTracking(false);
}

void FullScreen::LoadFullScreenPhoto() {
    showPhoto(context_.state.rsZoom.value(QStringLiteral("PictureID")).toString());
}

void FullScreen::showPhoto(const QString& pictureId, QSize size) {
    ProgramState& state = context_.state;
    // gPicPath keeps the photo's own path, while the picture loaded below comes from the shown
    // path.
    state.gPicPath = context_.paths.picture(pictureId);
    const QString shownPath = context_.paths.shownPicture(pictureId);
    if (!size.isValid()) {
        const QSize screenSize = parentWidget()->screen()->size();
        size = pictureSize(shownPath);
        // Only a picture larger than the screen is shrunk, keeping its shape: 4000x3000 on a
        // 1920x1080 screen becomes 1440x1080.
        if (size.width() > screenSize.width() || size.height() > screenSize.height())
            size.scale(screenSize, Qt::KeepAspectRatio);
    }
    state.gPicture = loadPicture(shownPath, size);
    Image1->setPixmap(QPixmap::fromImage(state.gPicture));
    Image1->resize(state.gPicture.size());
}

void FullScreen::makeFull() {
    const QSize screen = size();
    const QSize picture = Image1->size();
    panY_ = picture.height() > screen.height();
    panX_ = picture.width() > screen.width();
    int left = Image1->x();
    int top = Image1->y();
    // A side that fits is centred, so 1440 wide on 1920 gives left 240; a pannable side alone goes
    // to 0, and when both sides pan the current place is kept.
    if (!panX_) left = screen.width() / 2 - picture.width() / 2;
    if (!panY_) top = screen.height() / 2 - picture.height() / 2;
    if (panX_ && !panY_) left = 0;
    if (panY_ && !panX_) top = 0;
    Image1->move(left, top);
    Image1->setCursor(panX_ && panY_ ? Qt::SizeFDiagCursor
                      : panY_        ? Qt::SizeVerCursor
                      : panX_        ? Qt::SizeHorCursor
                                     : Qt::ArrowCursor);
}

void FullScreen::stepForward() {
    try {
        LoadFullScreenPhoto();
    } catch (const db::DbError& error) {
        // The row went meanwhile: the photo shown stays, and the user learns why the key did nothing.
        showMessage(this, error.message(), kTitle, MessageButtons::Ok, MessageIcon::Warning);
        // makeFull and moveNext are skipped, so the cursor does not move.
        return;
    }
    makeFull();
    context_.state.rsZoom.moveNext();
}

void FullScreen::leave() {
    db::Recordset& photos = context_.state.rsZoom;
    // Stepping back once lands on the photo shown; otherwise the last row is taken.
    if (photos.absolutePosition() > 1) photos.movePrevious();
    else photos.moveLast();
    emit backToZoom();
    accept();
}

void FullScreen::keyPressEvent(QKeyEvent* event) {
    db::Recordset& photos = context_.state.rsZoom;
    // Hidden while a key changes the photo; it is not shown again when the key closes the view.
    Image1->hide();
    switch (event->key()) {
    case Qt::Key_Right:
        // At eof the last row has been shown; Yes starts over from the first.
        if (!photos.eof()) {
            stepForward();
        } else if (showMessage(this, QStringLiteral("No More Records, start over?"), QStringLiteral("Next Photo"),
                               MessageButtons::YesNo, MessageIcon::Question) == MessageAnswer::Yes) {
            photos.moveFirst();
            stepForward();
        }
        break;
    case Qt::Key_Left:
        // Position 2 means the photo shown is the first row.
        if (photos.absolutePosition() == 2) {
            showMessage(this, QStringLiteral("First Record"), QStringLiteral("Previous Photo"), MessageButtons::Ok,
                        MessageIcon::Information);
        } else {
            // Goes back past the shown photo to the one before it: showing row 5 leaves the cursor
            // on 6, -2 goes to 4, and stepForward shows 4 and leaves the cursor on 5.
            photos.move(-2);
            if (photos.bof()) photos.moveFirst();
            stepForward();
        }
        break;
    case Qt::Key_Space:
        emit slideShowToggled();
        break;
    default:
        leave();
        return;
    }
    Image1->show();
}

void FullScreen::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Places the picture again whenever the dialog's size changes.
    makeFull();
}

void FullScreen::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        showMessage(this,
                    QStringLiteral("Press LEFT ARROW & RIGHT ARROW keys to navigate.\r\nPress SPACEBAR key to start/stop slide "
                                   "show\r\nPress any other key to exit."),
                    kTitle, MessageButtons::Ok, MessageIcon::Information);
    }
}

bool FullScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Image1 || (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove))
        return QDialog::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (event->type() == QEvent::MouseButtonPress) {
        grab_ = mouse->position().toPoint();
        // A right click on the picture shows the same help as one on the black border.
        if (mouse->button() == Qt::RightButton) mousePressEvent(mouse);
    } else if (event->type() == QEvent::MouseMove && mouse->buttons() == Qt::LeftButton) {
        // The picture's edges never come inside the screen on a side it is larger than.
        const QPoint moved = mouse->position().toPoint() - grab_;
        int left = Image1->x();
        int top = Image1->y();
        // grab_ is in the picture's coordinates and the picture moves with the mouse, so the
        // grabbed point stays under it; 2400 wide on a 1920 screen allows left from -480 to 0.
        if (panX_) left = std::clamp(left + moved.x(), width() - Image1->width(), 0);
        if (panY_) top = std::clamp(top + moved.y(), height() - Image1->height(), 0);
        Image1->move(left, top);
    }
    // The event is passed on, not consumed.
    return QDialog::eventFilter(watched, event);
}

}  // namespace tresko
