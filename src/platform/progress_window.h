// The small Progress window that long operations show: a caption and a bar from 0 to 100.
#pragma once

#include <QWidget>

class QProgressBar;

namespace tresko {

class ProgressWindow : public QWidget {
    Q_OBJECT

public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    QProgressBar* ProgressBar1;

    void setCaption(const QString& caption) { setWindowTitle(caption); }
    void setValue(int value);
    // Shows the window (modeless) centred on the screen and paints it at once.
    void showNow();
};

}  // namespace tresko
