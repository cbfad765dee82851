// Which way a pick goes on this desktop, and the pick's start from the event loop.

#include "toolkit/qt/screen_pick/pick_choice.h"

#include <QGuiApplication>
#include <QToolTip>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "toolkit/qt/core/registry.h"
#include "toolkit/qt/screen_pick/grab_picker.h"
#include "toolkit/qt/screen_pick/popups_gone.h"
#include "toolkit/qt/screen_pick/portal_picker.h"
#include "toolkit/screen_picker.h"

namespace kivo::toolkit {
namespace {

// Made on the first pick or question, gone when the toolkit stops.
struct Pickers {
    std::unique_ptr<detail::GrabPicker> grab;
    std::unique_ptr<detail::PortalPicker> portal;
    bool starting = false;
    PickStageChanged watcher = nullptr;
};

// Never destroyed, as the application their objects live in is not (core/platform.cpp).
Pickers& ThePickers() {
    static auto* pickers = new Pickers;
    return *pickers;
}

// Under Wayland only the portal sees other programs' windows: an X11 client of XWayland reads
// them as black, so the session decides, not the platform the program itself runs on.
bool InWaylandSession() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

bool OnX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

void StageChanged() {
    if (const PickStageChanged watcher = ThePickers().watcher) {
        watcher();
    }
}

detail::PortalPicker& Portal() {
    auto& portal = ThePickers().portal;
    if (!portal) {
        portal = std::make_unique<detail::PortalPicker>(StageChanged);
    }
    return *portal;
}

detail::GrabPicker& Grab() {
    auto& grab = ThePickers().grab;
    if (!grab) {
        grab = std::make_unique<detail::GrabPicker>();
    }
    return *grab;
}

bool Grabbing() {
    const Pickers& pickers = ThePickers();
    return pickers.grab && pickers.grab->IsPicking();
}

// Where the control that shows the preview stands on the screen, in global logical pixels.
QRect PreviewArea(ControlNumber number) {
    const QWidget* control = number == 0 ? nullptr : detail::Find(number);
    if (control == nullptr || !control->isVisible()) {
        return {};
    }
    return {control->mapToGlobal(QPoint(0, 0)), control->size()};
}

std::string StartNow(const ScreenPick& pick) {
    if (InWaylandSession()) {
        Portal().Start(pick);
        return {};
    }
    QWidget* window = detail::CurrentWindow();
    if (window == nullptr || !window->isVisible() || window->windowHandle() == nullptr) {
        return "The window is not open, so no colour can be picked.";
    }
    return Grab().Start(window->windowHandle(), PreviewArea(pick.previewed_on), pick);
}

}  // namespace

namespace detail {

void ForgetScreenPick() {
    Pickers& pickers = ThePickers();
    pickers.grab.reset();
    pickers.portal.reset();
    pickers.starting = false;
    pickers.watcher = nullptr;
}

}  // namespace detail

std::string ScreenPickProblem() {
    if (!detail::IsStarted()) {
        return "The program's window is not open.";
    }
    if (InWaylandSession()) {
        return Portal().Problem();
    }
    if (!OnX11()) {
        return "This display gives no way to read the screen.";
    }
    return {};
}

PickStage ScreenPickStage() {
    if (!ScreenPickProblem().empty()) {
        return PickStage::kUnavailable;
    }
    if (InWaylandSession()) {
        return Portal().Stage();
    }
    return ThePickers().starting || Grabbing() ? PickStage::kPicking : PickStage::kReady;
}

void WatchScreenPickStage(PickStageChanged changed) {
    if (detail::IsStarted()) {
        ThePickers().watcher = changed;
    }
}

void StartScreenPick(const ScreenPick& pick) {
    if (!detail::IsStarted() || detail::CurrentWindow() == nullptr || ThePickers().starting ||
        Grabbing()) {
        return;
    }
    ThePickers().starting = true;
    // A tooltip from an earlier pick would stand over the swatch that shows the colours.
    QToolTip::hideText();
    // A context menu that is still closing would let go of a pointer grab made now, and
    // until it is gone the screen shows it where the pick begins.
    detail::AfterPopupsGone(detail::CurrentWindow(), [pick] {
        ThePickers().starting = false;
        const std::string problem = StartNow(pick);
        if (!problem.empty() && pick.cancel != nullptr) {
            pick.cancel(problem);
        }
    });
}

}  // namespace kivo::toolkit
