#include "toolkit/qt/screen_pick/popups_gone.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <memory>

namespace kivo::toolkit::detail {
namespace {

bool IsShownPopup(const QWindow* window) {
    const Qt::WindowType type = window->type();
    return window->isVisible() && (type == Qt::Popup || type == Qt::ToolTip);
}

QWindow* ShownPopup() {
    const QWindowList windows = QGuiApplication::topLevelWindows();
    const auto found = std::find_if(windows.begin(), windows.end(), IsShownPopup);
    return found == windows.end() ? nullptr : *found;
}

void WhenHiddenOrGone(QWindow* popup, QWidget* window, const std::function<void()>& then) {
    // Either signal may come first, and the other may never come.
    struct Watch {
        QMetaObject::Connection hidden;
        QMetaObject::Connection gone;
    };
    auto watch = std::make_shared<Watch>();
    const auto run = [watch, then] {
        if (QObject::disconnect(watch->hidden)) {
            QObject::disconnect(watch->gone);
            then();
        }
    };
    watch->hidden = QObject::connect(popup, &QWindow::visibleChanged, window, [run](bool shown) {
        if (!shown) {
            run();
        }
    });
    watch->gone = QObject::connect(popup, &QObject::destroyed, window, run);
}

}  // namespace

void AfterPopupsGone(QWidget* window, std::function<void()> then) {
    // From the event loop: a menu lets go of its pointer grab as it closes, and one that has
    // just hidden may still be closing.
    QTimer::singleShot(0, window, [window, then = std::move(then)] {
        if (QWindow* popup = ShownPopup()) {
            WhenHiddenOrGone(popup, window, [window, then] { AfterPopupsGone(window, then); });
            return;
        }
        // Painted and sent to the X server at once, on the connection that reads the screen
        // next and after the unmapping of the menu: what the menu covered reads as the window
        // again, not as the menu nor as the window's background.
        window->repaint();
        then();
    });
}

}  // namespace kivo::toolkit::detail
