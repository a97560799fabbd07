// The first / previous / position / next / last bar that the browsing and editing windows
// step through their photos or pages with: one routine builds it for each of them.
#pragma once

#include <QRectF>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QWidget;

namespace tresko {

// A control of the bar: the window's member that receives it, its objectName and its
// place in twips on the bar's frame.
template <typename Widget>
struct NavigationControl {
    Widget*& control;
    const char* name;
    QRectF twips;
};

struct NavigationBarLayout {
    NavigationControl<QPushButton> first;
    NavigationControl<QPushButton> previous;
    NavigationControl<QLabel> counter;
    NavigationControl<QPushButton> next;
    NavigationControl<QPushButton> last;
    // Extra font settings for the counter (see styleAsCounter); none: bold.
    const char* counterFont = nullptr;
};

struct NavigationHandlers {
    std::function<void()> first;
    std::function<void()> previous;
    std::function<void()> next;
    std::function<void()> last;
};

// Builds the bar on its frame (a strip of the window, or the window itself): the buttons
// captioned "|<<", "<<", ">>", ">>|" with the grey button picture of the Media folder,
// each calling its handler when clicked, and the counter between them; created from
// first to last, which is their tab order.
void buildNavigationBar(QWidget* frame, const QString& mediaFolder, const NavigationBarLayout& layout,
                        const NavigationHandlers& handlers);

}  // namespace tresko
