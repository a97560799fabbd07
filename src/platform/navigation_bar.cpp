/*
 * Builds the five controls of the bar on frame in their tab order. Each one is stored through the
 * reference in its NavigationControl, so the window's own member receives it. place() creates a
 * captioned button, puts the grey face on it and connects its click to the handler. The counter
 * label is styled between the two pairs of buttons.
 */
#include "platform/navigation_bar.h"

#include <QLabel>
#include <QPushButton>

#include "platform/button_face.h"
#include "platform/counter_label.h"
#include "platform/twips.h"

namespace tresko {

void buildNavigationBar(QWidget* frame, const QString& mediaFolder, const NavigationBarLayout& layout,
                        const NavigationHandlers& handlers) {
    const QString face = mediaFolder + QStringLiteral("Btn_Gry.jpg");
    const auto place = [&](const NavigationControl<QPushButton>& button, const char* caption,
                           const std::function<void()>& handler) {
        button.control = makeCaptioned<QPushButton>(frame, button.name, QString::fromLatin1(caption), button.twips);
        setButtonFace(button.control, face);
        // The button is the connection's context, so the connection goes with it. The handler is
        // copied into the lambda, so it outlives the handlers argument.
        QObject::connect(button.control, &QPushButton::clicked, button.control, [handler] { handler(); });
    };
    place(layout.first, "|<<", handlers.first);
    place(layout.previous, "<<", handlers.previous);
    // The counter gets no caption here; styleAsCounter() applies the layout's counter font, or
    // bold when it is null.
    layout.counter.control = makeControl<QLabel>(frame, layout.counter.name, layout.counter.twips);
    styleAsCounter(layout.counter.control, layout.counterFont);
    place(layout.next, ">>", handlers.next);
    place(layout.last, ">>|", handlers.last);
}

}  // namespace tresko
