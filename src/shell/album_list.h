// The start page's album list: a header row, "Master Album" and the sub-albums, each
// row keeping its AlbumID and its description. The current row follows the mouse.
#pragma once

#include <QTableWidget>

namespace tresko {

class AlbumList : public QTableWidget {
    Q_OBJECT

public:
    explicit AlbumList(QWidget* parent = nullptr);

    // Height of one row in twips.
    static constexpr int kRowTwips = 255;

    // Clears the list down to its header row.
    void clearAlbums();
    // Appends an album row.
    void addAlbum(const QString& name, const QVariant& description, int albumId, bool bold = false);
    void insertAlbum(int row, const QString& name, const QVariant& description, int albumId, bool bold = false);

    int row() const { return currentRow(); }
    // The AlbumID kept with a row (0 for the header and "Master Album").
    int rowData(int row) const;
    // The text of the current row: the album's name.
    QString text() const;
    QString description(int row) const;

signals:
    void rowHovered(int row);
    void rowClicked(int row);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace tresko
