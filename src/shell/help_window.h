// The floating Help window: a topic's caption and text, always on top, never taking
// the focus from the window the user works in.
#pragma once

#include <QWidget>

class QGroupBox;
class QPlainTextEdit;

namespace tresko {

class HelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    QGroupBox* Frame1;
    QPlainTextEdit* Text1;

    // The help key shown last; the cache that spares a look-up per mouse move.
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    void showTopic(const QString& caption, const QString& text);

signals:
    // Emitted when the window closes (its close box, or being unloaded).
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString tag_;
};

}  // namespace tresko
