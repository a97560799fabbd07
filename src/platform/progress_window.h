// The small Progress window that long operations show: a caption and a bar from 0 to 100.
#pragma once

#include <QWidget>

#include "platform/message.h"

class QProgressBar;

namespace tresko {

class ProgressWindow : public QWidget, public ProgressReport {
    Q_OBJECT

public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    QProgressBar* ProgressBar1;

    void setCaption(const QString& caption) override { setWindowTitle(caption); }
    void setValue(int value) override;
    // Shows the window (modeless) centred on the screen and paints it at once.
    void showNow() override;
    void finish() override { close(); }
};

}  // namespace tresko
