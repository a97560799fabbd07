// The print dialog frmPrint: the printer, copies, colour, quality, paper, size and
// orientation for a print of the window named by its Tag ("Editor", "Zoom", "Search" or
// "Viewer"), which it prints in that window's layout. It stays open after a print.
#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace tresko {

class PrintablePage;

class frmPrint : public QDialog {
    Q_OBJECT

public:
    // Loads the dialog for the printers given (the system's print queues, in their order);
    // page is the window that prints. A printer that cannot be opened makes the loading fail:
    // the user is told, and loaded() is false.
    frmPrint(const QString& tag, const QStringList& printers, PrintablePage& page, QWidget* parent = nullptr);

    bool loaded() const { return loaded_; }
    QString tag() const { return tag_; }

    QGroupBox* Frame1;
    QLabel* Label1;
    QComboBox* Combo1;  // printers
    QLabel* lblNoPrinter;  // shown in place of the printers when there are none
    QGroupBox* Frame2;
    QLabel* Label2;
    QLineEdit* Text1;      // number of copies
    QScrollBar* VScroll2;  // steps the copies; its upper arrow counts up
    QGroupBox* Frame3;
    QRadioButton* Option1;  // Color
    QRadioButton* Option2;  // Monochrome
    QGroupBox* Frame4;
    QRadioButton* Option3;  // Best
    QRadioButton* Option4;  // Normal
    QRadioButton* Option5;  // Draft
    QGroupBox* Frame5;
    QLabel* Label3;
    QComboBox* Combo2;  // paper
    QLabel* Label4;
    QRadioButton* Option9;  // Fit to page
    QRadioButton* Option8;  // Original
    QGroupBox* Frame6;
    QRadioButton* Option6;  // Landscape
    QRadioButton* Option7;  // Portrait
    QGroupBox* Frame7;      // "Processing Page, Please Wait..."
    QProgressBar* ProgressBar1;
    QPushButton* Command1;  // Close
    QPushButton* Command4;  // Print

    // Prints the page with the choices shown; on a failure the user is told and the dialog closes.
    void print();

private:
    void buildControls();
    bool loadPrinters(const QStringList& printers);
    // Prints once; returns what failed, empty when the page printed (or the Tag names no layout).
    QString printOnce();

    QString tag_;
    PrintablePage& page_;
    bool loaded_ = false;
};

}  // namespace tresko
