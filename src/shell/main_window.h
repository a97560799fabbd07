// The main window MDIForm1: the frame that holds the tool windows. Loading it opens the
// shared recordsets; closing it closes its windows and compacts and backs up the album.
#pragma once

#include <QMainWindow>

class QMdiArea;

namespace tresko {

struct AppContext;

class MDIForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit MDIForm1(AppContext& context, QWidget* parent = nullptr);

    // The load step; false when the program cannot go on.
    bool load();
    QMdiArea* mdiArea() const { return mdiArea_; }
    // Brings the window to the front for a second start of the program.
    void bringToFront();
    // True once the exit compaction ran.
    bool shutDownDone() const { return shutDownDone_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppContext& context_;
    QMdiArea* mdiArea_;
    bool shutDownDone_ = false;
};

}  // namespace tresko
