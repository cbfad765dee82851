// Start and stop, the numbered registry of windows and controls, handler bindings and the event
// queue that WaitEvent reads.

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QProxyStyle>
#include <deque>
#include <map>
#include <memory>
#include <thread>

#include "toolkit/qt/accessibility.h"
#include "toolkit/qt/canvas.h"
#include "toolkit/qt/drag_drop.h"
#include "toolkit/qt/first_frame.h"
#include "toolkit/qt/icon_pixels.h"
#include "toolkit/qt/menus.h"
#include "toolkit/qt/registry.h"
#include "toolkit/qt/screen_picker.h"
#include "toolkit/qt/tooltips.h"
#include "toolkit/qt/widgets.h"
#include "toolkit/testing.h"
#include "toolkit/toolkit.h"

namespace kivo::toolkit {
namespace {

// The program passes no command line; Qt still wants one, alive as long as the application.
int g_argc = 1;
char g_program_name[] = "kivo-colour-chooser";
char* g_argv[] = {g_program_name, nullptr};

// The compiled-in sizes up to 64 only: looking the icon up in the installed themes, handing the
// window system larger sizes and decoding image files each cost a noticeable share of start-up.
QIcon ApplicationIcon() {
    QIcon icon;
    for (const detail::IconPixels& size : detail::ApplicationIconPixels()) {
        const QImage image(reinterpret_cast<const uchar*>(size.argb), size.width, size.height,
                           QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// Hints that make sliders and lists behave alike under every platform style: a click in a
// slider's track pages rather than jumps, a slider has no context menu of its own scroll
// commands, and a list opens below its box with a scroll bar instead of as a menu over it.
class UniformStyle : public QProxyStyle {
public:
    explicit UniformStyle(const QString& base) : QProxyStyle(base) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        switch (hint) {
            case SH_ScrollBar_LeftClickAbsolutePosition:
            case SH_ScrollBar_ContextMenu:
            case SH_ComboBox_Popup:
                return 0;
            default:
                return QProxyStyle::styleHint(hint, option, widget, returned);
        }
    }
};

struct Entry {
    QPointer<QWidget> widget;
    Handler handler = nullptr;
    std::int32_t event_type = kAnyEvent;
};

struct State {
    bool started = false;
    std::unique_ptr<QApplication> own_application;
    std::map<ControlNumber, Entry> entries;
    std::deque<Event> queue;
    int program_changes = 0;
    QPointer<detail::Window> current_window;
    std::unique_ptr<UniformStyle> style;
    // Sets fontconfig up while the window is made and shown; joined before the first control,
    // the first to need fonts.
    std::thread font_reader;
    testing::HandlerObserver observer = nullptr;
};

State& TheState() {
    static State state;
    return state;
}

Entry* FindEntry(ControlNumber number) {
    auto& entries = TheState().entries;
    const auto found = entries.find(number);
    if (found == entries.end() || found->second.widget.isNull()) {
        return nullptr;
    }
    return &found->second;
}

bool AnyWindowOpen() {
    for (const auto& [number, entry] : TheState().entries) {
        if (!entry.widget.isNull() && entry.widget->isWindow()) {
            return true;
        }
    }
    return false;
}

}  // namespace

namespace detail {

bool IsStarted() {
    return TheState().started;
}

void Raise(EventKind kind, ControlNumber number, std::int32_t type) {
    State& state = TheState();
    if (!state.started || state.program_changes > 0) {
        return;
    }
    const Event event{kind, number, type};
    if (state.queue.empty() || state.queue.back() != event) {
        state.queue.push_back(event);
    }
    const Entry* entry = FindEntry(number);
    if (entry == nullptr || entry->handler == nullptr) {
        return;
    }
    if (entry->event_type == kAnyEvent || entry->event_type == type) {
        // Copied first: the handler may rebind its own control.
        const Handler handler = entry->handler;
        if (state.observer != nullptr) {
            state.observer(number);
        }
        handler();
    }
}

ProgramChange::ProgramChange() {
    ++TheState().program_changes;
}
ProgramChange::~ProgramChange() {
    --TheState().program_changes;
}

QWidget* Find(ControlNumber number) {
    if (!TheState().started) {
        return nullptr;
    }
    const Entry* entry = FindEntry(number);
    return entry == nullptr ? nullptr : entry->widget.data();
}

bool IsTaken(ControlNumber number) {
    return FindEntry(number) != nullptr;
}

bool Register(ControlNumber number, QWidget* widget) {
    if (IsTaken(number)) {
        return false;
    }
    TheState().entries[number] = Entry{widget, nullptr, kAnyEvent};
    return true;
}

QStyle* ControlStyle() {
    State& state = TheState();
    if (!state.style) {
        state.style = std::make_unique<UniformStyle>(QApplication::style()->name());
    }
    return state.style.get();
}

void WaitForFonts() {
    if (TheState().font_reader.joinable()) {
        TheState().font_reader.join();
    }
}

void ShowApplicationIcon() {
    QApplication::setWindowIcon(ApplicationIcon());
}

Window* CurrentWindow() {
    return TheState().started ? TheState().current_window.data() : nullptr;
}

void SetCurrentWindow(Window* window) {
    TheState().current_window = window;
}

}  // namespace detail

void ToolkitStart() {
    State& state = TheState();
    if (state.started) {
        return;
    }
    if (QCoreApplication::instance() == nullptr) {
        // WM_CLASS (X11) and the app id (Wayland) that tie the window to its desktop entry; no
        // display name, which Qt would append to every window title.
        QCoreApplication::setApplicationName(QStringLiteral("kivo-colour-chooser"));
        QGuiApplication::setDesktopFileName(QStringLiteral("io.github.kivo.colour_chooser"));
        state.own_application = std::make_unique<QApplication>(g_argc, g_argv);
    }
    // A test binary may bring its own application; without widgets there is nothing to run.
    state.started = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (state.started) {
        // Fontconfig's set-up (its configuration and font caches) is the slow part of the first
        // text; it is safe on any thread, and overlaps the window's creation and mapping here.
        // Started before the application it would slow the application's own start.
        state.font_reader = std::thread([] { FcInit(); });
        detail::InstallAccessibility();
    }
}

void ToolkitStop() {
    State& state = TheState();
    if (!state.started) {
        return;
    }
    // Nothing raised from here on reaches a handler or the queue.
    state.started = false;
    detail::WaitForFonts();
    detail::ForgetSteps();
    detail::ForgetScreenPick();
    detail::EndAnyDrawing();
    std::vector<QPointer<QWidget>> windows;
    for (const auto& [number, entry] : state.entries) {
        if (!entry.widget.isNull() && entry.widget->isWindow()) {
            windows.push_back(entry.widget);
        }
    }
    for (const auto& window : windows) {
        delete window.data();
    }
    state.entries.clear();
    detail::ForgetMenus();
    detail::ForgetTooltips();
    detail::ForgetDragAndDrop();
    state.queue.clear();
    state.current_window = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    detail::RemoveAccessibility();
    state.style.reset();
    state.own_application.reset();
}

void BindHandler(ControlNumber number, Handler handler, std::int32_t event_type) {
    if (Entry* entry = FindEntry(number); entry != nullptr && TheState().started) {
        entry->handler = handler;
        entry->event_type = event_type;
    }
}

Event WaitEvent() {
    State& state = TheState();
    while (state.queue.empty()) {
        // With no window open no input can come: waiting would never end.
        if (!state.started || !AnyWindowOpen()) {
            return {};
        }
        detail::RunStepsOfWindowsWithoutFrames();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // This loop is no QEventLoop::exec, so it runs deferred deletes itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const Event event = state.queue.front();
    state.queue.pop_front();
    return event;
}

namespace testing {

QWidget* WidgetOf(ControlNumber number) {
    return detail::Find(number);
}

const QImage* CanvasImage(ControlNumber number) {
    const auto* canvas = detail::FindAs<detail::Canvas>(number);
    return canvas == nullptr ? nullptr : &canvas->Image();
}

std::vector<Event> QueuedEvents() {
    const auto& queue = TheState().queue;
    return {queue.begin(), queue.end()};
}

void ObserveHandlerRuns(HandlerObserver observer) {
    TheState().observer = observer;
}

}  // namespace testing

}  // namespace kivo::toolkit
