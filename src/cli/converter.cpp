#include "cli/converter.h"

#include <CLI/CLI.hpp>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/output.h"
#include "cli/reading.h"
#include "model/forms.h"
#include "model/named_colours.h"
#include "text/text_ops.h"

namespace kivo::cli {
namespace {

constexpr std::string_view kProgram = "kivo-colour";
constexpr std::size_t kShownTextLength = 60;
constexpr std::size_t kChunkSize = std::size_t{1} << 16;

struct Settings {
    From from = From::Auto;
    bool lenient = false;
    OutputOptions output;
};

// A text as a message quotes it: control bytes written as \xNN, and a long text cut short.
std::string Quoted(std::string_view text) {
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string quoted = "\"";
    for (const char c : text.substr(0, kShownTextLength)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20u || byte == 0x7Fu) {
            quoted += "\\x";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0xFu];
        } else {
            if (c == '"' || c == '\\') {
                quoted += '\\';
            }
            quoted += c;
        }
    }
    quoted += text.size() > kShownTextLength ? "\"..." : "\"";
    return quoted;
}

// Which argument or line a text is, told only when a message needs it.
struct Where {
    std::string_view kind;  // "argument" or "line"
    std::uint64_t number;   // from 1

    std::string Text() const {
        return std::string(kind) + " " + text::FormatDecimal(static_cast<std::int64_t>(number));
    }
};

class Converter {
public:
    Converter(Settings settings, std::ostream& err)
        : m_settings(std::move(settings)),
          m_output(m_settings.output),
          m_err(err),
          m_needs_names(m_settings.output.layout != Layout::OneForm ||
                        m_settings.output.form == model::ColourForm::CConstant) {}

    // One argument, or one line of the input without its line end; `where` tells which.
    void Convert(std::string_view text, const Where& where) {
        std::string_view name;
        std::string_view colour_text = text;
        if (const std::size_t equals = text.find('='); equals != std::string_view::npos) {
            name = TrimBlanks(text.substr(0, equals));
            colour_text = text.substr(equals + 1);
        }
        const std::optional<Reading> reading =
            ReadColour(colour_text, m_settings.from, m_settings.lenient, m_presets);
        if (!reading) {
            Refuse(where, colour_text);
            return;
        }
        if (m_failed) {
            return;  // nothing will be written; only the refusals still matter
        }
        if (name.empty()) {
            name = reading->preset;
        }
        if (name.empty() && m_needs_names) {
            if (const auto preset = m_presets.ByColour(reading->colour)) {
                name = preset->name;
            }
        }
        if (const std::optional<std::string> clash = m_output.Add(reading->colour, name)) {
            m_err << kProgram << ": " << where.Text() << ": " << *clash << '\n';
            m_failed = true;
        }
    }

    // Every line of `in`; blank lines and lines starting with "# " are skipped.
    void ConvertInput(std::istream& in) {
        std::string pending;
        std::vector<char> chunk(kChunkSize);
        while (in) {
            in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            std::string_view data(chunk.data(), static_cast<std::size_t>(in.gcount()));
            for (std::size_t end = data.find('\n'); end != std::string_view::npos;
                 end = data.find('\n')) {
                if (pending.empty()) {
                    ConvertLine(data.substr(0, end));
                } else {
                    pending.append(data.substr(0, end));
                    ConvertLine(pending);
                    pending.clear();
                }
                data.remove_prefix(end + 1);
            }
            pending.append(data);
        }
        if (!pending.empty()) {
            ConvertLine(pending);
        }
        if (in.bad()) {
            m_err << kProgram << ": cannot read the standard input\n";
            m_failed = true;
        }
    }

    int Finish(std::ostream& out) {
        if (m_failed) {
            return 1;
        }
        if (!m_output.WriteTo(out)) {
            m_err << kProgram << ": cannot write the output\n";
            return 1;
        }
        return 0;
    }

private:
    void ConvertLine(std::string_view line) {
        ++m_line;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (TrimBlanks(line).empty() || line.starts_with("# ")) {
            return;
        }
        Convert(line, {"line", m_line});
    }

    void Refuse(const Where& where, std::string_view text) {
        m_err << kProgram << ": " << where.Text() << ": " << Quoted(TrimBlanks(text))
              << " is not plainly a colour";
        if (const std::string hint = RefusalHint(text, m_settings.from); !hint.empty()) {
            m_err << ": " << hint;
        }
        m_err << ". Accepted: " << AcceptedForms(m_settings.from)
              << "; --lenient reads any text as the window does.\n";
        m_failed = true;
    }

    Settings m_settings;
    model::PresetIndex m_presets;
    Output m_output;
    std::ostream& m_err;
    bool m_needs_names;
    bool m_failed = false;
    std::uint64_t m_line = 0;
};

std::vector<std::string> FormatNames() {
    std::vector<std::string> names = {"table", "c-header", "csv", "json"};
    for (const model::FormNames& form : model::kColourForms) {
        names.emplace_back(form.short_name);
    }
    return names;
}

Settings ToSettings(std::string_view from, bool lenient, std::string_view format,
                    std::string_view byte_order, std::string_view order, std::string_view round,
                    std::string prefix) {
    Settings settings;
    settings.from = from == "rgb"   ? From::Rgb
                    : from == "888" ? From::Hex888
                    : from == "565" ? From::Hex565
                                    : From::Auto;
    settings.lenient = lenient;
    OutputOptions& output = settings.output;
    if (const std::optional<model::ColourForm> form = model::FormFromShortName(format)) {
        output.layout = Layout::OneForm;
        output.form = *form;
    } else {
        output.layout = format == "c-header" ? Layout::CHeader
                        : format == "csv"    ? Layout::Csv
                        : format == "json"   ? Layout::Json
                                             : Layout::Table;
    }
    output.code565 = {
        .rounded = round == "nearest", .bgr = order == "bgr", .swapped = byte_order == "swapped"};
    output.prefix = std::move(prefix);
    return settings;
}

constexpr std::string_view kFooter = R"(
Each COLOUR is one colour; with none, or for "-", one colour is read from each line of the
standard input. "NAME = COLOUR" names its colour. In the input, blank lines and lines that
start with "# " are skipped.

Without --lenient, a text that is not plainly a colour is refused, nothing is written, and the
exit code is 1. Plainly a colour: three numbers 0..255 such as 200, 100, 50 or RGB(200 100 50)
(or 200 100 50 with --from rgb); #, 0x, &H or $ and 6 hex digits (4 with --from 565); a preset's
name in any case.

--round, --order and --byte-order choose the code of the c-define and c-header lines.
Exit codes: 0 written, 1 refused input or a clash of names, 2 usage error.)";

}  // namespace

int Run(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err) {
    CLI::App app{
        "Writes colours in the forms firmware and the web use: RGB565 and its "
        "variants, RGB888, CSS, C constants and headers, CSV, JSON.",
        std::string(kProgram)};
    app.footer(std::string(kFooter));
    app.set_version_flag("--version", std::string(kProgram) + " " + KIVO_VERSION);

    std::vector<std::string> colours;
    std::string from = "auto";
    bool lenient = false;
    std::string format = "table";
    std::string byte_order = "normal";
    std::string order = "rgb";
    std::string round = "down";
    std::string prefix = "COLOUR_";
    app.add_option("COLOUR", colours, "A colour, NAME = COLOUR, or - for the standard input");
    app.add_option("--from", from, "How every colour is read")
        ->check(CLI::IsMember({"auto", "rgb", "888", "565"}))
        ->capture_default_str();
    app.add_flag("--lenient", lenient, "Read every text as the window does; refuse none");
    app.add_option("--format", format, "What is written")
        ->check(CLI::IsMember(FormatNames()))
        ->capture_default_str();
    app.add_option("--byte-order", byte_order, "The bytes of the 16-bit codes")
        ->check(CLI::IsMember({"normal", "swapped"}))
        ->capture_default_str();
    app.add_option("--order", order, "The channels of the 16-bit codes, from the top bits")
        ->check(CLI::IsMember({"rgb", "bgr"}))
        ->capture_default_str();
    app.add_option("--round", round, "Each channel's 5 or 6 bits: its top bits, or the nearest")
        ->check(CLI::IsMember({"down", "nearest"}))
        ->capture_default_str();
    app.add_option("--prefix", prefix, "The start of every #define's name")->capture_default_str();

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return out.flush() ? 0 : 1;
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << '\n';
        return out.flush() ? 0 : 1;
    } catch (const CLI::ParseError& error) {
        std::string message = error.what();
        message = message.substr(0, message.find('\n'));
        err << kProgram << ": " << message << " (see " << kProgram << " --help)\n";
        return 2;
    }

    Converter converter(ToSettings(from, lenient, format, byte_order, order, round, prefix), err);
    if (colours.empty()) {
        converter.ConvertInput(in);
    }
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (colours[i] == "-") {
            converter.ConvertInput(in);
        } else {
            converter.Convert(colours[i], {"argument", i + 1});
        }
    }
    return converter.Finish(out);
}

}  // namespace kivo::cli
