// The file list of a file dialog: the files of one folder that match its patterns,
// compared without regard to case, with extended multiple selection. A file counts as
// chosen only when the user selected it, with the mouse or with the keys; the current row
// that focus alone gives the list is no choice.
#pragma once

#include <QListWidget>

namespace tresko {

class FileList : public QListWidget {
    Q_OBJECT

public:
    explicit FileList(QWidget* parent = nullptr);

    void setPatterns(const QStringList& patterns) { patterns_ = patterns; }
    void setPath(const QString& folder);
    QString path() const { return path_; }
    // Reads the folder again; the selection is cleared.
    void refresh();
    // The full path of an entry.
    QString filePath(int row) const;
    // The full path of the file the user chose: the current entry when it is selected;
    // empty when there is none.
    QString chosenFile() const;

signals:
    // The user chose a file: with the keys or the mouse, or clicked the file already chosen.
    void fileChosen(const QString& path);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void followChoice();

    QStringList patterns_;
    QString path_;
    QString announced_;            // the last file told as chosen
    bool choiceSincePress_ = false;  // the last press chose a file already
};

}  // namespace tresko
