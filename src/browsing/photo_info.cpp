/*
 * Builds the pieces shown beside a photo: the "Event in Place" caption from event and place
 * numbers, a names grid with a marker beside people whose position is stored, and a comment box
 * that slides up over a panel. eventInPlace looks the numbers up in name tables and hands the
 * names to the string overload. fillNamesGrid rebuilds its grid from nothing on each call.
 * makeCommentsBox creates the box hidden, and slideCommentsUp shows it by animating its height in
 * twips up from zero.
 */
#include "browsing/photo_info.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVariantAnimation>

#include "album/names_encoding.h"
#include "album/photo_caption.h"
#include "platform/twips.h"

namespace tresko {

namespace {

// Length of the whole slide in slideCommentsUp, from zero height to full height.
constexpr int kSlideMilliseconds = 350;

// Hides a widget when the watched control is clicked.
class HideOnClick : public QObject {
public:
    // Parented to the watched control, so the filter is deleted with it; the caller keeps no
    // pointer.
    HideOnClick(QObject* watched, QWidget* target) : QObject(watched), target_(target) { watched->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) target_->hide();
        // The event is passed on unchanged, so the control still gets its own click after the
        // target is hidden.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* target_;
};

}  // namespace

QString eventInPlace(const QVariant& eventId, const QVariant& placeId, const QHash<qint64, QString>& events,
                     const QHash<qint64, QString>& places) {
    const auto nameOf = [](const QVariant& id, const QHash<qint64, QString>& names) {
        // A null id and an id missing from the table both give an empty name, so the string
        // overload shows the other part alone.
        return id.isNull() ? QString() : names.value(id.toLongLong());
    };
    return eventInPlace(nameOf(eventId, events), nameOf(placeId, places));
}

void fillNamesGrid(QTableWidget* grid, const PhotoPeople& shown, const QHash<int, QString>& people, const QIcon& marker,
                   int minimumRows) {
    grid->clearContents();
    grid->setRowCount(0);
    // One row per number peopleInPhoto returns, in that order, so the row index matches the
    // person's place in the stored list.
    for (int person : peopleInPhoto(shown.namesInPhoto)) {
        const int row = grid->rowCount();
        grid->insertRow(row);
        // A person no longer in the list keeps his row, empty, so the others stay in place.
        if (!people.contains(person)) continue;
        const bool marked = markedPositionOf(shown.namesCords, person).has_value();
        // The three leading blanks leave room for the marker icon in front of the name.
        auto* name = new QTableWidgetItem(marked ? QStringLiteral("   ") + people.value(person) : people.value(person));
        if (marked) name->setIcon(marker);
        grid->setItem(row, 0, name);
        grid->setItem(row, 1, new QTableWidgetItem(QString::number(person)));
    }
    // Pads with empty rows so a photo with few people still fills the grid's fixed height.
    if (grid->rowCount() < minimumRows) grid->setRowCount(minimumRows);
    // The scroll bar appears only when people overflow: minimumRows 5 with 7 people gives 7 rows
    // and ScrollBarAlwaysOn; with 5 people it stays off.
    grid->setVerticalScrollBarPolicy(grid->rowCount() > minimumRows ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

CommentsBoxControls makeCommentsBox(QWidget* parent, const QSizeF& size, const char* hintName) {
    CommentsBoxControls controls{};
    controls.box = makeControl<QWidget>(parent, "CommentsBox", QRectF(QPointF(), size));
    controls.box->setAutoFillBackground(true);
    QPalette note = controls.box->palette();
    note.setColor(QPalette::Window, QColor(255, 250, 220));
    controls.box->setPalette(note);
    // Twips inside the box: the text sits below the 330-twip header row and keeps a 60-twip margin
    // on each side.
    controls.text = makeControl<QPlainTextEdit>(controls.box, "lblComments", QRectF(60, 330, size.width() - 120, size.height() - 390));
    controls.text->setReadOnly(true);
    controls.close = makeCaptioned<QPushButton>(controls.box, "Command10", QStringLiteral("X"), QRectF(size.width() - 360, 30, 300, 270));
    controls.hint = makeCaptioned<QLabel>(controls.box, hintName, QStringLiteral("Click To Close"), QRectF(60, 30, size.width() - 480, 270));
    controls.hint->setCursor(Qt::PointingHandCursor);
    // Clicking the hint label hides the box, just as the X button does through the connect below.
    new HideOnClick(controls.hint, controls.box);
    QObject::connect(controls.close, &QPushButton::clicked, controls.box, &QWidget::hide);
    controls.box->hide();
    return controls;
}

void slideCommentsUp(QWidget* box, const QRectF& panel, double height) {
    // Stops any slide still running, so two animations don't fight over the geometry; each stopped
    // one deletes itself because of DeleteWhenStopped.
    for (auto* running : box->findChildren<QVariantAnimation*>(QString(), Qt::FindDirectChildrenOnly)) running->stop();
    const double width = twipsGeometry(box).width();
    // The bottom edge stays on panel.bottom() and only the top moves: with the panel bottom at
    // 5000 and shown 1200, the box spans 3800 to 5000.
    auto place = [box, panel, width](double shown) {
        setTwipsGeometry(box, QRectF(panel.left(), panel.bottom() - shown, width, shown));
    };
    // Collapsed before it is shown, so it never flashes at its old size.
    place(0);
    box->raise();
    box->show();
    auto* slide = new QVariantAnimation(box);
    slide->setStartValue(0.0);
    slide->setEndValue(height);
    slide->setDuration(kSlideMilliseconds);
    QObject::connect(slide, &QVariantAnimation::valueChanged, box, [place](const QVariant& shown) { place(shown.toDouble()); });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace tresko
