#include "toolkit/qt/core/platform.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <memory>
#include <thread>

#include "toolkit/qt/core/icon_pixels.h"
#include "toolkit/qt/core/start_arguments.h"

namespace kivo::toolkit::detail {
namespace {

// Hints that make sliders and lists behave alike under every platform style: a click in a
// slider's track pages rather than jumps, a slider has no context menu of its own scroll
// commands, and a list opens below its box with a scroll bar instead of as a menu over it. A
// menu is as wide as its widest entry and its widest detail: Qt adds the column of details to
// the menu's width once, and a style must not add it to each entry's as well.
class UniformStyle : public QProxyStyle {
public:
    explicit UniformStyle(const QString& base) : QProxyStyle(base) {}

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        const auto* entry = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type != CT_MenuItem || entry == nullptr) {
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        }
        QStyleOptionMenuItem alone = *entry;
        alone.reservedShortcutWidth = 0;
        return QProxyStyle::sizeFromContents(type, &alone, size, widget);
    }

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

struct Platform {
    std::unique_ptr<QApplication> own_application;
    std::unique_ptr<UniformStyle> style;
    // Sets fontconfig up while the window is made and shown; joined before the first control,
    // the first to need fonts.
    std::thread font_reader;
};

// Never destroyed: Qt's xcb plugin calls exit() from inside the event loop when the X server
// goes away, and the application must not be taken down under that loop by an exit handler.
// ToolkitStop ends it in order.
Platform& ThePlatform() {
    static auto* platform = new Platform;
    return *platform;
}

// The compiled-in sizes up to 64 only: looking the icon up in the installed themes, handing the
// window system larger sizes and decoding image files each cost a noticeable share of start-up.
QIcon ApplicationIcon() {
    QIcon icon;
    for (const IconPixels& size : ApplicationIconPixels()) {
        const QImage image(reinterpret_cast<const uchar*>(size.argb), size.width, size.height,
                           QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace

bool MakeApplication() {
    if (QCoreApplication::instance() == nullptr) {
        // WM_CLASS (X11) and the app id (Wayland) that tie the window to its desktop entry; no
        // display name, which Qt would append to every window title.
        QCoreApplication::setApplicationName(QStringLiteral("kivo-colour-chooser"));
        QGuiApplication::setDesktopFileName(QStringLiteral("io.github.kivo.colour_chooser"));
        ThePlatform().own_application = NewApplication();
    }
    // A test binary may bring its own application; without widgets there is nothing to run.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void EndApplication() {
    ThePlatform().style.reset();
    ThePlatform().own_application.reset();
}

QStyle* ControlStyle() {
    auto& style = ThePlatform().style;
    if (!style) {
        style = std::make_unique<UniformStyle>(QApplication::style()->name());
    }
    return style.get();
}

// Fontconfig's set-up (its configuration and font caches) is the slow part of the first text; it
// is safe on any thread, and overlaps the window's creation and mapping. Started before the
// application it would slow the application's own start.
void StartReadingFonts() {
    ThePlatform().font_reader = std::thread([] { FcInit(); });
}

void WaitForFonts() {
    if (ThePlatform().font_reader.joinable()) {
        ThePlatform().font_reader.join();
    }
}

void ShowApplicationIcon() {
    QApplication::setWindowIcon(ApplicationIcon());
}

}  // namespace kivo::toolkit::detail
