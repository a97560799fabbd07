// The help frame a dialog carries: shows the topic of the control under the mouse,
// with a cache of its own.
#pragma once

#include <QGroupBox>

class QPlainTextEdit;

namespace tresko {

namespace db {
class Recordset;
}

class ModalHelpFrame : public QGroupBox {
    Q_OBJECT

public:
    ModalHelpFrame(db::Recordset& rsHelp, QWidget* parent = nullptr);

    QPlainTextEdit* Text1;

    // Shows a topic unless it is the one shown already.
    void modalHelp(const QString& key);
    // Hover over the control shows the key's topic in this frame.
    void attach(QWidget* control, const QString& key);
    QString tag() const { return tag_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    db::Recordset& rsHelp_;
    QString tag_;
};

}  // namespace tresko
