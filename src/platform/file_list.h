// The file list of a file dialog: the files of one folder that match its patterns,
// compared without regard to case, with extended multiple selection.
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

private:
    QStringList patterns_;
    QString path_;
};

}  // namespace tresko
