// The transport buttons of a sound device (back to the start, next, play, pause, stop,
// record), each enabled only when it can act in the device's mode, with room beside them
// for what the device shows (a CD's track) or why it cannot play.
#pragma once

#include <QFrame>
#include <QRectF>

#include <initializer_list>
#include <map>

#include "platform/multimedia/device_mode.h"

class QLabel;
class QToolButton;

namespace tresko {

class TransportBar : public QFrame {
    Q_OBJECT

public:
    enum class Button { Previous, Next, Play, Pause, Stop, Record };

    TransportBar(QWidget* parent, const char* name, const QRectF& twips, std::initializer_list<Button> buttons);

    // nullptr when the bar has no such button.
    QToolButton* button(Button which) const;
    // Enables the buttons that can act in this mode.
    void showMode(DeviceMode mode);
    // Takes Record away where nothing is recorded.
    void setRecordingAllowed(bool allowed);
    // Text beside the buttons (what the device shows).
    void setDisplay(const QString& text);
    // Shows a reason in place of the buttons, which cannot act; an empty text brings them back.
    void setMessage(const QString& text);
    QString shownText() const;

signals:
    void clicked(TransportBar::Button which);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitText();

    std::map<Button, QToolButton*> buttons_;
    QLabel* display_;
    QString shown_;
    DeviceMode mode_ = DeviceMode::NotOpen;
    bool recordingAllowed_ = true;
};

}  // namespace tresko
