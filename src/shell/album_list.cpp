/*
 * A two-column table used as a one-column list: column 0 shows album names and keeps each AlbumID
 * under Qt::UserRole, and the hidden column 1 keeps the descriptions. The constructor calls
 * clearAlbums, which leaves a grey bold header in row 0, and albums are appended or inserted after
 * it. Mouse movement makes the hovered row current and reports it, and a left-button release
 * reports the clicked row. Callers then read the choice through row, text, rowData and
 * description.
 */
#include "shell/album_list.h"

#include <QHeaderView>
#include <QMouseEvent>

#include "platform/twips.h"

namespace tresko {

AlbumList::AlbumList(QWidget* parent) : QTableWidget(parent) {
    setObjectName(QStringLiteral("MSFlexGrid1"));
    setColumnCount(2);
    // Tab leaves the list rather than walking its cells: Qt hands the focus on from a list
    // being hidden by a Tab of its own, which would move the chosen album to the header.
    setTabKeyNavigation(false);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Rows are sized in twips like the rest of the window: 255 twips are 17 pixels at scale 1.
    verticalHeader()->setDefaultSectionSize(twipsToPixels(kRowTwips));
    // Lowering the minimum keeps the style's own minimum section height from making rows taller
    // than the twips ask.
    verticalHeader()->setMinimumSectionSize(1);
    setColumnHidden(1, true);  // the descriptions lie outside the visible width
    horizontalHeader()->setStretchLastSection(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // There are no scroll bars, so rows beyond the list's height stay out of sight.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    setShowGrid(false);
    setStyleSheet(QStringLiteral("QTableWidget { background: white; border: 1px solid #555; }"
                                 "QTableWidget::item:selected { background: #c6d9ea; color: black; }"));
    clearAlbums();
}

void AlbumList::clearAlbums() {
    // clearContents deletes the items but keeps the rows, so the row count is cut back to the one
    // header row afterwards.
    clearContents();
    setRowCount(1);
    auto* header = new QTableWidgetItem(QStringLiteral("Select Album To View:"));
    header->setTextAlignment(Qt::AlignCenter);
    header->setBackground(QColor(192, 192, 192));
    // The header keeps 0 as its AlbumID, so rowData answers 0 for it.
    header->setData(Qt::UserRole, 0);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    setItem(0, 0, header);
}

void AlbumList::insertAlbum(int row, const QString& name, const QVariant& description, int albumId, bool bold) {
    insertRow(row);
    auto* item = new QTableWidgetItem(name);
    item->setData(Qt::UserRole, albumId);
    if (bold) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
    setItem(row, 0, item);
    // A null description is stored as an empty text, so description() returns an empty string for
    // it.
    setItem(row, 1, new QTableWidgetItem(description.isNull() ? QString() : description.toString()));
}

void AlbumList::addAlbum(const QString& name, const QVariant& description, int albumId, bool bold) {
    insertAlbum(rowCount(), name, description, albumId, bold);
}

int AlbumList::rowData(int row) const {
    const QTableWidgetItem* cell = item(row, 0);
    // A row without an item, such as -1 or one past the end, yields 0, the same value as the
    // header.
    return cell ? cell->data(Qt::UserRole).toInt() : 0;
}

QString AlbumList::text() const {
    const QTableWidgetItem* cell = item(currentRow(), 0);
    // With no current row, currentRow is -1, no item is found and the text is empty.
    return cell ? cell->text() : QString();
}

QString AlbumList::description(int row) const {
    const QTableWidgetItem* cell = item(row, 1);
    return cell ? cell->text() : QString();
}

void AlbumList::mouseMoveEvent(QMouseEvent* event) {
    const int hovered = rowAt(event->position().toPoint().y());
    if (hovered >= 0) {
        // The selection moves only when the row changes, but rowHovered is sent on every move over
        // a row, the header included.
        if (hovered != currentRow()) setCurrentCell(hovered, 0);
        emit rowHovered(hovered);
    }
    QTableWidget::mouseMoveEvent(event);
}

void AlbumList::mouseReleaseEvent(QMouseEvent* event) {
    // The base class runs first, so rowClicked is sent after the clicked row has been made current
    // below.
    QTableWidget::mouseReleaseEvent(event);
    const int clicked = rowAt(event->position().toPoint().y());
    // A release outside any row (rowAt gives -1), or of any button but the left one, sends
    // nothing.
    if (event->button() == Qt::LeftButton && clicked >= 0) {
        setCurrentCell(clicked, 0);
        emit rowClicked(clicked);
    }
}

}  // namespace tresko
