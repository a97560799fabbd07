// The start page Startup: the picture behind all tool windows, with its five picture
// buttons (Build, Search, View, Export, Exit) and the album list View unfolds.
#pragma once

#include <QPixmap>
#include <QWidget>

#include <array>

class QLabel;
class QPlainTextEdit;

namespace tresko {

struct AppContext;
class AlbumList;

class Startup : public QWidget {
    Q_OBJECT

public:
    explicit Startup(AppContext& context, QWidget* parent = nullptr);

    QLabel* Image1;    // the page's background
    QWidget* Picture1; // the central panel
    QLabel* Image2;    // the panel's picture with the drawn buttons
    QLabel* Image3;    // Build
    QLabel* Image4;    // Search
    QLabel* Image5;    // View
    QLabel* Image6;    // Export
    QLabel* Image7;    // Exit
    QLabel* Shape4;    // backdrop of the hover text
    QLabel* Label1;    // the hover text
    QLabel* Label5;    // the version
    AlbumList* MSFlexGrid1;
    QPlainTextEdit* Text1;  // the description of the album under the mouse

    // Sizes the page and its background to the main window's client area (in twips)
    // and centres the panel in it; returns where the page goes in that area.
    QRectF layOut(double areaWidth, double areaHeight);
    // Rebuilds the album list from rsSubAlbums and shows it.
    void buildAlbumList();
    void hideAlbumList();

    static const QString kBuildText;
    static const QString kSearchText;
    static const QString kViewText;
    static const QString kExportText;

signals:
    void buildClicked();
    void searchClicked();
    void exportClicked();
    void exitClicked();
    // A row of the album list was clicked: its AlbumID (0 for the master album).
    void albumChosen(int albumId);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* hotArea(const QString& name, const QRectF& twips);
    void hoverOver(QObject* area);
    // The hover text and its backdrop go.
    void hideExplanation();
    void showAlbumDescription(int row);

    AppContext& context_;
    std::array<QLabel*, 5> areas_{};
    // The background decoded at the size it is painted.
    void showBackground();

    std::array<QPixmap, 5> litFaces_;  // build2, search2, view2, export2, exit2; read at the first hover
};

}  // namespace tresko
