#include "toolkit/qt/core/start_arguments.h"

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/toolkit_options.h"

namespace kivo::toolkit {
namespace {

// Qt's own options, as QGuiApplication, QApplication and the X11 platform read them: with a
// value in the next word or, for some, after '='; or alone.
// clang-format off
constexpr std::array<std::string_view, 18> kWithValue{
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
    "qwindowtitle", "title", "qwindowicon", "icon", "session", "style", "stylesheet", "display",
    "name", "visual", "qmljsdebugger", "graphicssystem"};
constexpr std::array<std::string_view, 3> kWithValueAfterEquals{
    "style", "stylesheet", "qmljsdebugger"};
constexpr std::array<std::string_view, 7> kFlags{
    "reverse", "widgetcount", "testability", "nograb", "dograb", "qdevel", "qdebug"};
// clang-format on

template <std::size_t N>
bool IsOneOf(std::string_view word, const std::array<std::string_view, N>& words) {
    for (const std::string_view one : words) {
        if (word == one) {
            return true;
        }
    }
    return false;
}

// The option's name without its one or two dashes; "" for a word that is no option.
std::string_view OptionName(std::string_view word) {
    if (word.size() < 2 || word[0] != '-') {
        return {};
    }
    word.remove_prefix(word[1] == '-' ? 2 : 1);
    return word;
}

struct Arguments {
    std::vector<std::string> words{"kivo-colour-chooser"};
    // What QApplication is made with, alive as long as it; it takes its own options out.
    std::vector<char*> values;
    int count = 0;
    NoDesktop no_desktop = nullptr;
};

// Never destroyed, as the application is not: an exit from inside the event loop leaves it be.
Arguments& TheArguments() {
    static auto* arguments = new Arguments;
    return *arguments;
}

// A name from the environment or the command line as it may be shown: control characters as
// \xNN.
std::string Shown(const QByteArray& name) {
    std::string shown;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            std::array<char, 5> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\x%02X", byte);
            shown += escaped.data();
        } else {
            shown += c;
        }
    }
    return shown;
}

// The value the command line gives the option, null when it gives none.
QByteArray OptionValue(std::string_view option) {
    const std::vector<std::string>& words = TheArguments().words;
    for (std::size_t at = 1; at + 1 < words.size(); ++at) {
        if (OptionName(words[at]) == option) {
            return QByteArray::fromStdString(words[at + 1]);
        }
    }
    return {};
}

// Which display could not be reached, from what names one.
std::string WhyNoDesktop() {
    std::vector<QByteArray> named;
    QByteArray display = OptionValue("display");
    if (display.isNull()) {
        display = qgetenv("DISPLAY");
    }
    for (const QByteArray& name : {display, qgetenv("WAYLAND_DISPLAY")}) {
        if (!name.isEmpty()) {
            named.push_back(name);
        }
    }
    if (named.empty()) {
        return "neither DISPLAY nor WAYLAND_DISPLAY names a display";
    }
    if (named.size() == 1) {
        return "the display " + Shown(named[0]) + " cannot be reached";
    }
    return "neither the display " + Shown(named[0]) + " nor " + Shown(named[1]) + " can be reached";
}

struct Held {
    QtMsgType type;
    QByteArray category;
    QString message;
};

// The messages Qt gives while the application is made, and what handled them before.
struct Making {
    QtMessageHandler before = nullptr;
    std::vector<Held> held;
};

Making& TheMaking() {
    static auto* making = new Making;
    return *making;
}

void WhileMaking(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && TheArguments().no_desktop != nullptr) {
        TheArguments().no_desktop(WhyNoDesktop());
    }
    if (type == QtFatalMsg) {
        TheMaking().before(type, context, message);
        return;
    }
    TheMaking().held.push_back({type, QByteArray(context.category), message});
}

}  // namespace

std::size_t ToolkitOptionLength(const std::vector<std::string>& arguments, std::size_t at) {
    if (at >= arguments.size()) {
        return 0;
    }
    const std::string_view name = OptionName(arguments[at]);
    if (IsOneOf(name, kFlags)) {
        return 1;
    }
    const std::size_t equals = name.find('=');
    if (equals != std::string_view::npos) {
        return IsOneOf(name.substr(0, equals), kWithValueAfterEquals) ? 1 : 0;
    }
    return IsOneOf(name, kWithValue) && at + 1 < arguments.size() ? 2 : 0;
}

void SetToolkitArguments(std::vector<std::string> arguments) {
    if (!arguments.empty()) {
        TheArguments().words = std::move(arguments);
    }
}

void OnNoDesktop(NoDesktop handler) {
    TheArguments().no_desktop = handler;
}

namespace detail {

std::unique_ptr<QApplication> NewApplication() {
    Arguments& arguments = TheArguments();
    arguments.values.clear();
    for (std::string& word : arguments.words) {
        arguments.values.push_back(word.data());
    }
    arguments.values.push_back(nullptr);
    arguments.count = static_cast<int>(arguments.words.size());

    Making& making = TheMaking();
    making.held.clear();
    making.before = qInstallMessageHandler(WhileMaking);
    auto application = std::make_unique<QApplication>(arguments.count, arguments.values.data());
    qInstallMessageHandler(making.before);
    for (const Held& held : std::exchange(making.held, {})) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
        making.before(held.type, context, held.message);
    }
    return application;
}

}  // namespace detail

}  // namespace kivo::toolkit
