#pragma once

// Picking on an X11 display: the window grabs the pointer and the keyboard, shows a crosshair
// and reads the one screen pixel under the pointer; the arrow keys move the pointer by device
// pixels.

#include <xcb/xcb.h>

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWindow>
#include <optional>
#include <string>

#include "toolkit/screen_picker.h"

class QKeyEvent;

namespace kivo::toolkit::detail {

class GrabPicker : public QObject {
public:
    GrabPicker();
    ~GrabPicker() override;
    GrabPicker(const GrabPicker&) = delete;
    GrabPicker& operator=(const GrabPicker&) = delete;

    // "" once the pointer and the keyboard are grabbed for `window`; otherwise one sentence
    // saying why not, and nothing is left grabbed. Inside `still`, a global rectangle in
    // logical pixels, the pick reads the screen as it is now throughout.
    std::string Start(QWindow* window, QRect still, const ScreenPick& pick);
    bool IsPicking() const { return m_picking; }

    // Lets go of the pointer and the keyboard; no handler runs.
    void Stop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool HandleInput(QEvent* event);
    void HandleKey(const QKeyEvent& key);
    void MovePointer(int across, int down);
    // Where the X server has the pointer now, after every move asked for so far.
    void FollowPointer();
    // The window's own device pixels of a global rectangle in logical pixels.
    QRect DeviceArea(QRect global) const;
    bool OverOwnWindow(QPoint global) const;
    std::optional<std::int32_t> PixelAt(QPointF global) const;
    void Sample();
    void Commit();
    void Cancel(const std::string& reason);

    bool m_picking = false;
    QPointer<QWindow> m_window;
    ScreenPick m_pick;
    QTimer m_timer;
    // The pointer's root window, and the child of it that holds the window.
    xcb_window_t m_root = 0;
    xcb_window_t m_top = 0;
    QPointF m_position;
    QRect m_still_area;
    QImage m_still;
    bool m_pressed = false;
    bool m_previewed = false;
    std::int32_t m_last_preview = 0;
};

}  // namespace kivo::toolkit::detail
