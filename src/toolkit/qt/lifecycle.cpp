// Start, stop and the wait for events: the one place that knows every room of the binding, and
// the order in which they are set up and let go of.

#include <QApplication>
#include <QEventLoop>
#include <optional>

#include "toolkit/qt/accessible/accessible_factory.h"
#include "toolkit/qt/controls/canvas.h"
#include "toolkit/qt/core/platform.h"
#include "toolkit/qt/core/registry.h"
#include "toolkit/qt/core/startup_steps.h"
#include "toolkit/qt/hooks/popup_places.h"
#include "toolkit/qt/line_editor/selection_text.h"
#include "toolkit/qt/screen_pick/pick_choice.h"
#include "toolkit/toolkit.h"

namespace kivo::toolkit {

void ToolkitStart() {
    if (detail::IsStarted() || !detail::MakeApplication()) {
        return;
    }
    detail::StartRegistry();
    detail::StartReadingFonts();
    detail::InstallAccessibility();
    if (detail::PopupsStayInsideTheWindow()) {
        detail::KeepPopupsInsideTheWindow();
    }
}

void ToolkitStop() {
    if (!detail::IsStarted()) {
        return;
    }
    // Nothing raised from here on reaches a handler or the queue.
    detail::StopRegistry();
    detail::WaitForFonts();
    detail::ForgetSteps();
    detail::ForgetScreenPick();
    detail::ForgetSelectionRequests();
    detail::EndAnyDrawing();
    detail::ClearRegistry();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    detail::RemoveAccessibility();
    detail::StopKeepingPopupsInside();
    detail::EndApplication();
}

Event WaitEvent() {
    for (;;) {
        if (const std::optional<Event> event = detail::TakeEvent()) {
            return *event;
        }
        // With no window open no input can come: waiting would never end.
        if (!detail::IsStarted() || !detail::AnyWindowOpen()) {
            return {};
        }
        detail::RunStepsOfWindowsWithoutFrames();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // This loop is no QEventLoop::exec, so it runs deferred deletes itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace kivo::toolkit
