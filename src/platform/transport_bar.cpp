/*
 * Builds a row of media tool buttons, in the order the caller lists them, followed by a text
 * display that takes the remaining width. The stored mode and the recording flag together decide
 * which buttons are enabled. Both showMode and setRecordingAllowed apply canAct again. A message
 * hides every button so that the display gets the whole row. Display text is kept whole in shown_
 * and elided again whenever it changes or the bar is resized.
 */
#include "platform/transport_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include "platform/twips.h"

namespace tresko {

namespace {

struct Face {
    const char* name;
    const char* tip;
    QStyle::StandardPixmap icon;
};

Face faceOf(TransportBar::Button which) {
    switch (which) {
    case TransportBar::Button::Previous: return {"Previous", "Back to the start", QStyle::SP_MediaSkipBackward};
    case TransportBar::Button::Next: return {"Next", "Next", QStyle::SP_MediaSkipForward};
    case TransportBar::Button::Play: return {"Play", "Play", QStyle::SP_MediaPlay};
    case TransportBar::Button::Pause: return {"Pause", "Pause", QStyle::SP_MediaPause};
    case TransportBar::Button::Stop: return {"Stop", "Stop", QStyle::SP_MediaStop};
    // The standard icon named here is not used for Record: the constructor draws recordIcon
    // instead.
    case TransportBar::Button::Record: return {"Record", "Record", QStyle::SP_DialogNoButton};
    }
    return {};
}

// A round red dot: the record button of every tape deck.
QIcon recordIcon(int size) {
    QPixmap dot(size, size);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 0, 0));
    // The dot fills the middle 60% of the square with a 20% margin on each side. For example, a
    // 30-pixel icon gets an 18-pixel circle starting at 6.
    painter.drawEllipse(QRectF(size * 0.2, size * 0.2, size * 0.6, size * 0.6));
    return QIcon(dot);
}

// Record is allowed only before anything plays or records, and only when recording is permitted.
// Stop is allowed whenever something is running.
bool canAct(TransportBar::Button which, DeviceMode mode, bool recordingAllowed) {
    using B = TransportBar::Button;
    switch (which) {
    case B::Previous:
    case B::Next: return mode == DeviceMode::Stopped || mode == DeviceMode::Playing || mode == DeviceMode::Paused;
    case B::Play: return mode == DeviceMode::Stopped || mode == DeviceMode::Paused;
    case B::Pause: return mode == DeviceMode::Playing;
    case B::Stop: return mode == DeviceMode::Playing || mode == DeviceMode::Paused || mode == DeviceMode::Recording;
    case B::Record: return recordingAllowed && (mode == DeviceMode::NotOpen || mode == DeviceMode::Stopped);
    }
    return false;
}

}  // namespace

TransportBar::TransportBar(QWidget* parent, const char* name, const QRectF& twips, std::initializer_list<Button> buttons)
    : QFrame(parent) {
    setObjectName(QString::fromLatin1(name));
    setTwipsGeometry(this, twips);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Each button is 480 twips wide. At 1440 twips to the inch, that is a third of an inch.
    const int width = twipsToPixels(480);
    for (Button which : buttons) {
        const Face face = faceOf(which);
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(face.name));
        button->setToolTip(QString::fromLatin1(face.tip));
        button->setIcon(which == Button::Record ? recordIcon(width) : style()->standardIcon(face.icon));
        button->setFixedWidth(width);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        row->addWidget(button);
        buttons_[which] = button;
        connect(button, &QToolButton::clicked, this, [this, which] { emit clicked(which); });
    }
    display_ = new QLabel(this);
    display_->setObjectName(QStringLiteral("display"));
    display_->setAlignment(Qt::AlignCenter);
    row->addWidget(display_, 1);
    // Applies the NotOpen mode at once, so that the first enabled state already follows canAct.
    showMode(DeviceMode::NotOpen);
}

QToolButton* TransportBar::button(Button which) const {
    const auto found = buttons_.find(which);
    return found == buttons_.end() ? nullptr : found->second;
}

void TransportBar::showMode(DeviceMode mode) {
    mode_ = mode;
    for (const auto& [which, button] : buttons_) button->setEnabled(canAct(which, mode, recordingAllowed_));
}

void TransportBar::setRecordingAllowed(bool allowed) {
    recordingAllowed_ = allowed;
    // A hidden Record button is also disabled through showMode, because canAct refuses Record
    // unless recording is allowed.
    if (QToolButton* record = button(Button::Record)) record->setVisible(allowed);
    showMode(mode_);
}

void TransportBar::setDisplay(const QString& text) {
    shown_ = text;
    fitText();
}

void TransportBar::setMessage(const QString& text) {
    for (const auto& [which, button] : buttons_)
        button->setVisible(text.isEmpty() && (which != Button::Record || recordingAllowed_));
    setDisplay(text);
}

QString TransportBar::shownText() const {
    return shown_;
}

void TransportBar::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    fitText();
}

void TransportBar::fitText() {
    // The bar is one line high: a longer text is cut in its middle, and whole in its tip.
    layout()->activate();
    const QString fitted = display_->fontMetrics().elidedText(shown_, Qt::ElideMiddle, display_->contentsRect().width());
    display_->setText(fitted);
    // A tooltip is set only when the text was cut, so that hovering shows it whole.
    display_->setToolTip(fitted == shown_ ? QString() : shown_);
}

}  // namespace tresko
