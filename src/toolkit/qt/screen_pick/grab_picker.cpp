// The grabs are made with xcb rather than through QWindow, whose pointer grab reports success
// even when another program holds the pointer.

#include "toolkit/qt/screen_pick/grab_picker.h"

#include <xcb/xcb.h>

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "toolkit/qt/screen_pick/window_pixels.h"
#include "toolkit/toolkit.h"

namespace kivo::toolkit::detail {
namespace {

constexpr int kSampleMilliseconds = 30;

xcb_connection_t* Connection() {
    const auto* x11 = qGuiApp == nullptr
                          ? nullptr
                          : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 == nullptr ? nullptr : x11->connection();
}

bool GrabPointer(xcb_connection_t* connection, xcb_window_t window) {
    constexpr std::uint16_t kEvents =
        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
    // Not owner events: every pointer event comes to the window, wherever the pointer is. The
    // cursor is the window's own, which the override cursor has made a crosshair.
    const xcb_grab_pointer_cookie_t cookie =
        xcb_grab_pointer(connection, 0, window, kEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                         XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
    xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(connection, cookie, nullptr);
    const bool grabbed = reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    return grabbed;
}

bool GrabKeyboard(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_grab_keyboard_cookie_t cookie = xcb_grab_keyboard(
        connection, 0, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(connection, cookie, nullptr);
    const bool grabbed = reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    return grabbed;
}

void Ungrab(xcb_connection_t* connection) {
    if (connection != nullptr) {
        xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
        xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
        xcb_flush(connection);
    }
}

// The device pixel of `image`, which shows the global rectangle `area` in logical coordinates,
// under a global position inside it: with a scale factor one logical pixel holds several
// device pixels, and the fraction of the position picks among them.
std::int32_t PixelOf(const QImage& image, QRect area, QPointF global) {
    const auto index = [](double offset, int logical, int device) {
        return std::clamp(static_cast<int>(std::floor(offset * device / logical)), 0, device - 1);
    };
    const QRgb pixel = image.pixel(index(global.x() - area.x(), area.width(), image.width()),
                                   index(global.y() - area.y(), area.height(), image.height()));
    return MakeColour(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

// What the screen shows in a global rectangle in logical coordinates, cut to the one screen
// that holds its middle; a null image when none does.
QImage ScreenImage(QRect& area) {
    QScreen* screen = QGuiApplication::screenAt(area.center());
    if (screen == nullptr) {
        return {};
    }
    const QRect bounds = screen->geometry();
    area &= bounds;
    if (area.isEmpty()) {
        return {};
    }
    return screen
        ->grabWindow(0, area.x() - bounds.x(), area.y() - bounds.y(), area.width(), area.height())
        .toImage();
}

QPoint Floor(QPointF global) {
    return {static_cast<int>(std::floor(global.x())), static_cast<int>(std::floor(global.y()))};
}

std::optional<std::int32_t> ScreenPixel(QPointF global) {
    QRect area(Floor(global), QSize(1, 1));
    const QImage image = ScreenImage(area);
    if (image.isNull() || area.isEmpty()) {
        return std::nullopt;
    }
    return PixelOf(image, area, global);
}

// The global logical position of a position on the X screen. Qt keeps each screen's top left
// corner where the X server has it and scales from there.
QPointF FromDevicePixels(QPoint device) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        const QPointF origin = logical.topLeft();
        const double ratio = screen->devicePixelRatio();
        if (QRectF(origin, QSizeF(logical.size()) * ratio).contains(device)) {
            return origin + (QPointF(device) - origin) / ratio;
        }
    }
    return device;
}

struct Pointer {
    xcb_window_t root = XCB_NONE;
    QPoint device;
    // The child of `on` that holds the pointer, XCB_NONE when none does.
    xcb_window_t over = XCB_NONE;
};

std::optional<Pointer> QueryPointer(xcb_connection_t* connection, xcb_window_t on) {
    if (connection == nullptr || on == XCB_NONE) {
        return std::nullopt;
    }
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, on), nullptr);
    std::optional<Pointer> pointer;
    if (reply != nullptr) {
        pointer = Pointer{reply->root, QPoint(reply->root_x, reply->root_y), reply->child};
    }
    std::free(reply);
    return pointer;
}

bool IsInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
    }
}

}  // namespace

GrabPicker::GrabPicker() {
    m_timer.setInterval(kSampleMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, [this] { Sample(); });
}

GrabPicker::~GrabPicker() {
    Stop();
}

std::string GrabPicker::Start(QWindow* window, QRect still, const ScreenPick& pick) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || window == nullptr) {
        return "This display gives no way to read the screen.";
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    const bool pointer = GrabPointer(connection, id);
    const bool keyboard = pointer && GrabKeyboard(connection, id);
    if (!keyboard) {
        Ungrab(connection);
        QGuiApplication::restoreOverrideCursor();
        return pointer ? "Another program holds the keyboard, so no colour can be picked now."
                       : "Another program holds the pointer, so no colour can be picked now.";
    }
    m_picking = true;
    m_window = window;
    m_pick = pick;
    const std::optional<Pointer> pointer_on_window = QueryPointer(connection, id);
    m_root = pointer_on_window ? pointer_on_window->root : XCB_NONE;
    m_top = TopLevelOf(connection, id);
    m_position = QCursor::pos(window->screen());
    FollowPointer();
    m_pressed = false;
    m_previewed = false;
    // What the control that previews shows now, before the first preview paints over it.
    m_still_area = still;
    m_still = still.isEmpty() ? QImage() : WindowPixels(connection, id, DeviceArea(still));
    if (m_still.isNull() && !still.isEmpty()) {
        m_still = ScreenImage(m_still_area);
    }
    QCoreApplication::instance()->installEventFilter(this);
    m_timer.start();
    Sample();
    return {};
}

void GrabPicker::Stop() {
    if (!IsPicking()) {
        return;
    }
    m_picking = false;
    m_window = nullptr;
    m_still = QImage();
    m_timer.stop();
    QCoreApplication::instance()->removeEventFilter(this);
    Ungrab(Connection());
    QGuiApplication::restoreOverrideCursor();
}

bool GrabPicker::eventFilter(QObject* watched, QEvent* event) {
    if (!IsPicking()) {
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Claimed, so that no shortcut of the window runs while picking.
        event->accept();
        return true;
    }
    if (!IsInput(event->type())) {
        return false;
    }
    // Input reaches the window first and goes no further; the window's widgets see none.
    if (watched == m_window.data()) {
        return HandleInput(event);
    }
    return true;
}

bool GrabPicker::HandleInput(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            m_position = mouse->globalPosition();
            if (event->type() == QEvent::MouseButtonPress) {
                m_pressed = true;
            } else if (event->type() == QEvent::MouseButtonRelease && m_pressed) {
                // A release whose press came before the pick began is not a click.
                if (mouse->button() == Qt::LeftButton) {
                    Commit();
                } else if (mouse->button() == Qt::RightButton) {
                    Cancel({});
                }
            }
            return true;
        }
        case QEvent::KeyPress:
            HandleKey(*static_cast<QKeyEvent*>(event));
            return true;
        default:
            return true;
    }
}

void GrabPicker::HandleKey(const QKeyEvent& key) {
    // Ten device pixels with Shift, as desktop pickers move; one otherwise.
    const int step = key.modifiers().testFlag(Qt::ShiftModifier) ? 10 : 1;
    switch (key.key()) {
        case Qt::Key_Left:
            MovePointer(-step, 0);
            break;
        case Qt::Key_Right:
            MovePointer(step, 0);
            break;
        case Qt::Key_Up:
            MovePointer(0, -step);
            break;
        case Qt::Key_Down:
            MovePointer(0, step);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (!key.isAutoRepeat()) {
                // Where the pointer stands after the moves of every arrow key before this one,
                // whose motion events may not have come back yet.
                FollowPointer();
                Commit();
            }
            break;
        case Qt::Key_Escape:
            Cancel({});
            break;
        default:
            break;
    }
}

void GrabPicker::MovePointer(int across, int down) {
    xcb_connection_t* connection = Connection();
    const std::optional<Pointer> pointer = QueryPointer(connection, m_root);
    if (!pointer) {
        return;
    }
    // The X server keeps the pointer on the screen.
    const auto at = [](int position, int step) {
        return static_cast<std::int16_t>(std::clamp(position + step, 0, 0x7FFF));
    };
    xcb_warp_pointer(connection, XCB_NONE, pointer->root, 0, 0, 0, 0,
                     at(pointer->device.x(), across), at(pointer->device.y(), down));
    FollowPointer();
    Sample();
}

void GrabPicker::FollowPointer() {
    if (const std::optional<Pointer> pointer = QueryPointer(Connection(), m_root)) {
        m_position = FromDevicePixels(pointer->device);
    }
}

QRect GrabPicker::DeviceArea(QRect global) const {
    const QPoint origin = m_window->geometry().topLeft();
    const double ratio = m_window->devicePixelRatio();
    const auto device = [ratio](int logical) {
        return static_cast<int>(std::lround(logical * ratio));
    };
    return {QPoint(device(global.x() - origin.x()), device(global.y() - origin.y())),
            QSize(device(global.width()), device(global.height()))};
}

bool GrabPicker::OverOwnWindow(QPoint global) const {
    if (m_window.isNull() || m_top == XCB_NONE || !m_window->geometry().contains(global)) {
        return false;
    }
    const std::optional<Pointer> pointer = QueryPointer(Connection(), m_root);
    return pointer && pointer->over == m_top;
}

std::optional<std::int32_t> GrabPicker::PixelAt(QPointF global) const {
    const QPoint logical = Floor(global);
    // Over the window, with no other program's window above it, what the window itself has
    // drawn: never a menu of its own that is still on the screen, nor a frame that a
    // compositing manager has yet to show.
    if (OverOwnWindow(logical)) {
        if (!m_still.isNull() && m_still_area.contains(logical)) {
            return PixelOf(m_still, m_still_area, global);
        }
        const QRect pixel(logical, QSize(1, 1));
        const QImage image = WindowPixels(
            Connection(), static_cast<xcb_window_t>(m_window->winId()), DeviceArea(pixel));
        if (!image.isNull()) {
            return PixelOf(image, pixel, global);
        }
    }
    return ScreenPixel(global);
}

void GrabPicker::Sample() {
    const std::optional<std::int32_t> colour = PixelAt(m_position);
    if (!colour || (m_previewed && *colour == m_last_preview)) {
        return;
    }
    m_previewed = true;
    m_last_preview = *colour;
    if (m_pick.preview != nullptr) {
        m_pick.preview(*colour);
    }
}

void GrabPicker::Commit() {
    const std::optional<std::int32_t> colour = PixelAt(m_position);
    const ScreenPick pick = m_pick;
    Stop();
    if (!colour) {
        if (pick.cancel != nullptr) {
            pick.cancel("The screen could not be read at the pointer.");
        }
        return;
    }
    if (pick.commit != nullptr) {
        pick.commit(*colour);
    }
}

void GrabPicker::Cancel(const std::string& reason) {
    const ScreenPick pick = m_pick;
    Stop();
    if (pick.cancel != nullptr) {
        pick.cancel(reason);
    }
}

}  // namespace kivo::toolkit::detail
