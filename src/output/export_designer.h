// The page designer ExportDesigner ("Design Export"): the user picks a page template, fills
// its photo boxes with regions marked on album photos found by person, place or event, names
// the people, and Done writes the page into export/testing1.
#pragma once

#include <QHash>
#include <QImage>
#include <QWidget>

#include <array>

#include "album/designer_photos.h"
#include "output/designer/region_mark.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace tresko {

struct AppContext;
struct PageTemplate;

class ExportDesigner : public QWidget {
    Q_OBJECT

public:
    explicit ExportDesigner(AppContext& context, QWidget* parent = nullptr);

    // The template choice and the photo chooser in front of it.
    QGroupBox* frameLeft;
    std::array<QRadioButton*, 5> optTemplate{};
    std::array<QLabel*, 5> imgTmp{};
    QWidget* boxSearch;
    QGroupBox* Frame3;
    QComboBox* Combo1;  // people
    QComboBox* Combo2;  // places
    QComboBox* Combo3;  // events
    QRadioButton* radPerson;
    QRadioButton* radPlace;
    QRadioButton* radEvent;
    QGroupBox* frmThumbs;
    QWidget* Picture2;
    std::array<QLabel*, 4> Image1{};
    QScrollBar* VScroll1;
    QPushButton* Command3;  // Cancel

    // The template, its boxes and the title strip.
    QGroupBox* frmTemplate;
    std::array<QLabel*, 5> boxTemplate{};  // (3) Wedding and (4) New Baby
    std::array<QLineEdit*, 9> txtParents{};
    std::array<QLabel*, 9> img{};
    QLabel* boxTitle;
    QLineEdit* txtTitle;
    QLineEdit* txtDate;
    QLabel* left_img;
    QLabel* right_img;

    // The region marking, in front of the template.
    QGroupBox* frameRegion;
    QLabel* Label3;
    QPushButton* Command4;  // Select
    QWidget* boxRegion;
    QLabel* ImgX1;
    QLabel* Shape1;
    QLabel* Image2;  // the resize handle
    QScrollBar* HScroll2;
    QScrollBar* VScroll2;

    QPushButton* Command2;  // Customize Background...
    QPushButton* Command1;  // Done
    QCheckBox* Check1;

    // The chosen template's name, its box's index (0 while none is chosen).
    QString varTemplate;
    int varTemplateIndex = 0;
    // The size in twips of the photo box last clicked: the size the marked region starts at.
    int varBoxWidth = 0;
    int varBoxHeight = 0;

    // Writes the page of the chosen template; false (after telling the user) when it cannot.
    bool CreatePage();
    // Tiles a picture over the chosen template and its title strip.
    void setBackground(const QString& path);
    const RegionMark& region() const { return region_; }
    // The picture a photo box holds; null while it has none.
    QImage boxPicture(int box) const { return pictures_.value(box); }

    static const QString kTitle;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* scrollCorner_ = nullptr;  // between the photo's two scroll bars
    void fillLists();
    void fillPeopleList();
    void search(PhotoCriterion criterion, QComboBox* list);
    void setThumbs();
    // Shows a photo's thumbnail in one of the four cells.
    void showThumbnail(int cell, const QString& pictureId);
    void chooseTemplate(int index);
    void chooseTargetBox(int box);
    void setTemplateChoiceEnabled(bool enabled);
    void choosePhoto(int cell);
    // Shows the photo in the region chooser, a new region marked on it.
    void markPhoto(const QString& pictureId);
    // Draws again the thumbnails and the photo being marked of these photos, whose pictures
    // were replaced; nothing else is decoded again.
    void drawPicturesAgain(const QStringList& pictureIds);
    void scrollPhoto();
    void placeRegion();
    void selectRegion();
    void closeChooser();
    void customizeBackground();
    void done();
    // The template of the chosen option; null while none is chosen.
    const PageTemplate* chosenTemplate() const;

    AppContext& context_;
    DesignerSearch search_;
    bool searched_ = false;
    std::array<QString, 4> cellPhotos_;
    int targetBox_ = -1;
    QImage photo_;  // the photo being marked, at its own size
    QString markedPhoto_;  // its PictureID
    RegionMark region_;
    bool resizing_ = false;
    bool titleChanged_ = false;
    QHash<int, QImage> pictures_;  // by photo box
};

}  // namespace tresko
