#include "ui/command_line.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "text/number_text.h"
#include "toolkit/toolkit_options.h"
#include "ui/colour_chooser.h"

namespace kivo::ui {
namespace {

constexpr const char* kProgram = "kivo-colour-chooser";

constexpr const char* kUsage =
    R"(Usage: kivo-colour-chooser [OPTION]...
Opens the Kivo TFT Colour chooser: pick a colour with three sliders, three fields, a list of 1181
named colours or from the screen, and read it off at once as decimal RGB, as 24-bit 8-8-8 hex and
as 16-bit 5-6-5 hex; "Copy as" puts it on the clipboard in the forms firmware is written in.

  -h, --help     show this help and exit
      --version  show the version and exit

The window system's own options work as in any Qt program: -platform NAME, -style NAME, -display
DISPLAY (X11), -reverse and the rest. kivo-colour converts colours on the command line.
Exit codes: 0 closed, 1 no graphical desktop, 2 usage error.
)";

std::string ShownWord(const std::string& word) {
    std::string shown;
    for (const char c : word) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            text::AppendHexDigits(shown, byte, 2);
        } else {
            shown += c;
        }
    }
    return shown;
}

// The whole text, and true once all of it is out.
bool Write(std::FILE* stream, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
           std::fflush(stream) == 0;
}

// From inside the window system's start, which cannot be unwound: nothing else runs after it.
[[noreturn]] void LeaveForWantOfADesktop(const std::string& why) {
    Write(stderr, NoDesktopText(why));
    std::_Exit(1);
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
    for (std::size_t at = 0; at < arguments.size();) {
        const std::string& word = arguments[at];
        if (word == "--help" || word == "-h") {
            return {Asked::Help, {}};
        }
        if (word == "--version") {
            return {Asked::Version, {}};
        }
        const std::size_t length = toolkit::ToolkitOptionLength(arguments, at);
        if (length == 0) {
            const bool lacks_value = toolkit::ToolkitOptionLength({word, "value"}, 0) == 2;
            return {Asked::Unknown, word, lacks_value};
        }
        at += length;
    }
    return {};
}

std::string UsageText() {
    return kUsage;
}

std::string VersionText() {
    return std::string(kProgram) + " " + KIVO_VERSION + "\n";
}

std::string UnknownOptionText(const CommandLine& command_line) {
    const std::string what = command_line.lacks_value ? "' needs a value" : "' is no option";
    return std::string(kProgram) + ": '" + ShownWord(command_line.unknown) + what +
           " (see kivo-colour-chooser --help)\n";
}

std::string NoDesktopText(const std::string& why) {
    return std::string(kProgram) +
           " needs a graphical desktop (X11 or Wayland) to show its window, and " + why + ".\n";
}

int RunProgram(int argc, char** argv) {
    std::vector<std::string> words;
    for (int at = 0; at < argc; ++at) {
        words.emplace_back(argv[at]);
    }
    if (words.empty()) {
        words.emplace_back(kProgram);
    }
    const CommandLine command_line = ReadCommandLine({words.begin() + 1, words.end()});
    switch (command_line.asked) {
        case Asked::Help:
            return Write(stdout, UsageText()) ? 0 : 1;
        case Asked::Version:
            return Write(stdout, VersionText()) ? 0 : 1;
        case Asked::Unknown:
            Write(stderr, UnknownOptionText(command_line));
            return 2;
        case Asked::Window:
            break;
    }
    toolkit::SetToolkitArguments(std::move(words));
    toolkit::OnNoDesktop(LeaveForWantOfADesktop);
    return RunColourChooser();
}

}  // namespace kivo::ui
