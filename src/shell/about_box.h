// The about box frmAbout: the program's title and version.
#pragma once

#include <QDialog>

#include <array>

class QFrame;
class QLabel;
class QPushButton;

namespace tresko {

class frmAbout : public QDialog {
    Q_OBJECT

public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* picIcon;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QLabel* lblDisclaimer;
    std::array<QFrame*, 2> Line1;
    QPushButton* cmdOK;

    // "Version " and the program's major, minor and revision numbers.
    static QString versionLine();

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tresko
