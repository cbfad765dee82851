#include "toolkit/qt/hooks/popup_places.h"

#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "toolkit/qt/core/fitted_fonts.h"
#include "toolkit/qt/core/registry.h"

namespace kivo::toolkit::detail {
namespace {

// Where a span of `length` starts on one axis: at `wanted` where it fits between `start` and
// `end` (exclusive), else at `before` or `after`, the other side of what it opens from, else
// against the edge.
int PlaceSpan(int wanted, int length, int before, int after, int start, int end) {
    if (length >= end - start) {
        return start;
    }
    const auto fits = [&](int at) { return at >= start && at + length <= end; };
    if (fits(wanted)) {
        return wanted;
    }
    const int other = wanted + length > end ? before : after;
    if (fits(other)) {
        return other;
    }
    return std::clamp(wanted, start, end - length);
}

bool Fits(QSize size, const QRect& area) {
    return size.width() <= area.width() && size.height() <= area.height();
}

// The menu's font narrowed, then a pixel smaller at a time, until the menu fits the area or the
// font is as small as text controls are made.
void FitMenuFont(QMenu* menu, const QRect& area) {
    if (Fits(menu->sizeHint(), area)) {
        return;
    }
    QFont font = menu->font();
    if (font.stretch() == QFont::AnyStretch || font.stretch() > kFittedStretch) {
        font.setStretch(kFittedStretch);
        menu->setFont(font);
        if (Fits(menu->sizeHint(), area)) {
            return;
        }
    }
    const int size = QFontInfo(font).pixelSize();
    for (int pixels = size - 1; pixels >= std::min(kSmallestPixelSize, size); --pixels) {
        font.setPixelSize(pixels);
        menu->setFont(font);
        if (Fits(menu->sizeHint(), area)) {
            return;
        }
    }
}

// What a submenu opens from: across, its parent menu, which it stands beside; down, its entry.
QRect SubmenuAnchor(const QMenu* parent, const QMenu* submenu) {
    const QRect entry = parent->actionGeometry(submenu->menuAction());
    const QRect frame = parent->frameGeometry();
    return {frame.left(), parent->mapToGlobal(entry.topLeft()).y(), frame.width(), entry.height()};
}

void KeepInside(QWidget* popup) {
    const QWidget* window = CurrentWindow();
    if (window == nullptr) {
        return;
    }
    const QRect area = PopupArea(window);
    // A popup is moved by its frame's corner, which it may have even without decoration.
    QRect anchor(popup->frameGeometry().topLeft(), QSize(1, 1));
    if (auto* menu = qobject_cast<QMenu*>(popup); menu != nullptr) {
        FitMenuFont(menu, area);
        menu->resize(menu->sizeHint());
        if (const auto* parent = qobject_cast<const QMenu*>(menu->parentWidget());
            parent != nullptr && parent->isVisible()) {
            anchor = SubmenuAnchor(parent, menu);
        }
    } else if (popup->windowType() == Qt::Popup) {
        // A drop-down list: shorter, it scrolls.
        popup->resize(std::min(popup->width(), area.width()),
                      std::min(popup->height(), area.height()));
    } else if (auto* tip = qobject_cast<QLabel*>(popup);
               tip != nullptr && tip->frameGeometry().width() > area.width()) {
        // A tooltip: its lines broken between words to the window's width.
        const int width = area.width() - (tip->frameGeometry().width() - tip->width());
        tip->setWordWrap(true);
        tip->resize(width, tip->heightForWidth(width));
    }
    popup->move(PlaceInside(popup->frameGeometry(), anchor, area).topLeft());
}

// Sees every popup the moment before it is put on the screen.
class Keeper : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) {
            return false;
        }
        auto* popup = qobject_cast<QWidget*>(watched);
        if (popup != nullptr && popup->isWindow() &&
            (popup->windowType() == Qt::Popup || popup->windowType() == Qt::ToolTip)) {
            KeepInside(popup);
        }
        return false;
    }
};

// Never destroyed, as the application is not: an exit from inside the event loop leaves it be.
Keeper*& TheKeeper() {
    static Keeper* keeper = nullptr;
    return keeper;
}

}  // namespace

bool PopupsStayInsideTheWindow() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QRect PopupArea(const QWidget* window) {
    if (TheKeeper() != nullptr) {
        // Where the window's own widgets map to, as popups opened from them are placed: on
        // Wayland that need not be where the widget believes itself to have been moved.
        const QWindow* handle = window->windowHandle();
        const QMargins frame = handle == nullptr ? QMargins() : handle->frameMargins();
        return {window->mapToGlobal(QPoint(0, 0)) - QPoint(frame.left(), frame.top()),
                window->size().grownBy(frame)};
    }
    const QScreen* screen = window->screen();
    return screen == nullptr ? window->frameGeometry() : screen->availableGeometry();
}

QRect PlaceInside(const QRect& popup, const QRect& anchor, const QRect& area) {
    // Across, a popup turned back stands beside what it opens from; down, it ends where that
    // ends, as a menu opened upwards does.
    const int x = PlaceSpan(popup.x(), popup.width(), anchor.left() - popup.width(),
                            anchor.right() + 1, area.left(), area.right() + 1);
    const int y = PlaceSpan(popup.y(), popup.height(), anchor.bottom() + 1 - popup.height(),
                            anchor.top(), area.top(), area.bottom() + 1);
    return {QPoint(x, y), popup.size()};
}

void KeepPopupsInsideTheWindow() {
    if (TheKeeper() == nullptr) {
        TheKeeper() = new Keeper;
        qApp->installEventFilter(TheKeeper());
    }
}

void StopKeepingPopupsInside() {
    if (TheKeeper() != nullptr) {
        qApp->removeEventFilter(TheKeeper());
        delete TheKeeper();
        TheKeeper() = nullptr;
    }
}

}  // namespace kivo::toolkit::detail
