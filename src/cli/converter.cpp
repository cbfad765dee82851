#include "cli/converter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "cli/panel/diagnosis.h"
#include "cli/panel/fault_table.h"
#include "cli/panel/ramp.h"
#include "cli/reading/lines.h"
#include "cli/reading/names.h"
#include "cli/reading/quoting.h"
#include "cli/reading/reading.h"
#include "cli/writing/form_writer.h"
#include "cli/writing/held_output.h"
#include "cli/writing/output.h"
#include "model/encodings.h"
#include "model/forms.h"
#include "model/panel_faults.h"
#include "text/ascii.h"
#include "text/text_ops.h"

namespace kivo::cli {
namespace {

constexpr std::string_view kProgram = "kivo-colour";
constexpr std::size_t kChunkSize = std::size_t{1} << 16;
// Refusals told one by one; the rest are counted in one line at the end.
constexpr std::uint64_t kToldRefusals = 100;
constexpr std::size_t kReadings = 7;  // the values of From

// One line of the standard error, "kivo-colour: " and `message`, written whole at once, so that
// it does not mix with the lines of others who share the standard error.
void Tell(std::ostream& err, std::string_view message) {
    std::string line;
    line.reserve(kProgram.size() + message.size() + 3);
    line += kProgram;
    line += ": ";
    line += message;
    line += '\n';
    err.write(line.data(), static_cast<std::streamsize>(line.size()));
    err.flush();
}

// Whether an argument is one number 0..255, which with two more is likely a colour split by the
// shell.
bool IsChannel(std::string_view text) {
    return !text.empty() && text.size() <= 3 &&
           std::ranges::all_of(text, [](char c) { return text::IsAsciiDigit(c); }) &&
           std::stoi(std::string(text)) <= 255;
}

// The refusals of one run: each told in one line, up to a hundred, and at the end the forms that
// the readings which refused accept.
class Refusals {
public:
    explicit Refusals(std::ostream& err) : m_err(err) {}

    bool Any() const { return m_count > 0; }

    void Refuse(std::string_view where, std::string_view text, std::string_view reason,
                From reader) {
        m_by[static_cast<std::size_t>(reader)] = true;
        if (++m_count > kToldRefusals) {
            return;
        }
        Tell(m_err, std::string(where) + ": " + Quoted(ShownText(text)) +
                        " is not plainly a colour: " + std::string(reason));
    }

    // The count of the refusals not told, and what is accepted.
    void End(bool lenient_helps) {
        if (m_count > kToldRefusals) {
            Tell(m_err, text::FormatDecimal(static_cast<std::int64_t>(m_count - kToldRefusals)) +
                            " more texts are not plainly a colour; the first " +
                            text::FormatDecimal(kToldRefusals) + " are told above");
        }
        for (std::size_t reader = 0; reader < kReadings; ++reader) {
            if (m_by[reader]) {
                Tell(m_err,
                     "accepted: " + std::string(AcceptedForms(static_cast<From>(reader))) +
                         (lenient_helps ? "; --lenient reads any text as the window does" : ""));
            }
        }
    }

private:
    std::ostream& m_err;
    std::uint64_t m_count = 0;
    std::array<bool, kReadings> m_by{};
};

class Converter {
public:
    Converter(const Settings& settings, const ColourNames& names, Destination& destination,
              ColourWriter& output, std::ostream& err)
        : m_settings(settings),
          m_names(names),
          m_reader(settings.from, settings.lenient, names),
          m_destination(destination),
          m_output(output),
          m_err(err),
          m_refusals(err),
          m_needs_names(output.NeedsNames()),
          m_palette_header(settings.output.layout == Layout::Gpl) {}

    // The arguments in order, "-" for the standard input; three numbers in a row are told as a
    // colour the shell split.
    void ConvertArguments(const std::vector<std::string>& arguments, std::istream& in) {
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            if (arguments[i] == "-") {
                ConvertInput(in);
                continue;
            }
            if (const std::size_t split = SplitColour(arguments, i); split > 0) {
                i += split - 1;
                continue;
            }
            Take(m_reader.Argument(arguments[i]), {Place::Kind::Argument, i + 1});
        }
    }

    // Every line of `in`.
    void ConvertInput(std::istream& in) {
        std::string pending;
        std::vector<char> chunk(kChunkSize);
        while (in) {
            in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            std::string_view data(chunk.data(), static_cast<std::size_t>(in.gcount()));
            for (std::size_t end = data.find('\n'); end != std::string_view::npos;) {
                const std::string_view rest = data.substr(end + 1);
                const std::size_t next = rest.find('\n');
                // What the next line's name needs is fetched while this line is converted.
                if (next != std::string_view::npos) {
                    m_output.Foresee(rest.substr(0, next));
                }
                if (pending.empty()) {
                    ConvertLine(data.substr(0, end));
                } else {
                    pending.append(data.substr(0, end));
                    ConvertLine(pending);
                    pending.clear();
                }
                data = rest;
                end = next;
            }
            pending.append(data);
        }
        if (!pending.empty()) {
            ConvertLine(pending);
        }
        if (std::optional<std::string> note = m_reader.End()) {
            Tell(m_err, *note);
        }
        if (in.bad()) {
            Tell(m_err, "cannot read the standard input");
            m_failed = true;
        }
    }

    // One colour as the writer takes it, for a task that makes its own.
    void Add(const model::ColourState& colour, std::string_view name, const Place& place) {
        if (std::optional<std::string> clash = m_output.Add(colour, name, true, place)) {
            Tell(m_err, place.Text() + ": " + *clash);
            m_failed = true;
        }
    }

    int Finish() {
        if (m_refusals.Any()) {
            m_refusals.End(!m_settings.lenient);
        }
        if (m_failed) {
            m_destination.CutBack();
            return 1;
        }
        if (m_palette_header) {
            m_output.SetPaletteHeader(m_reader.Header().name, m_reader.Header().columns);
        }
        if (!m_output.Finish()) {
            m_destination.CutBack();
            Tell(m_err, m_destination.Problem());
            return 1;
        }
        for (const std::string& note : m_output.Notes()) {
            Tell(m_err, note);
        }
        return 0;
    }

    const EntryReader& Reader() const { return m_reader; }
    bool Failed() const { return m_failed; }

private:
    void ConvertLine(std::string_view line) {
        ++m_line;
        Take(m_reader.Line(line), {Place::Kind::Line, m_line});
        if (m_reader.HasNote()) {
            Tell(m_err, *m_reader.TakeNote());
        }
    }

    // Three arguments in a row (or six, ...) that are each a number 0..255, all refused, are told
    // as one colour each; how many arguments that took, or 0.
    std::size_t SplitColour(const std::vector<std::string>& arguments, std::size_t first) {
        if (m_settings.lenient || (m_settings.from != From::Auto && m_settings.from != From::Rgb) ||
            (first > 0 && IsChannel(arguments[first - 1]))) {
            return 0;
        }
        std::size_t run = 0;
        while (first + run < arguments.size() && IsChannel(arguments[first + run])) {
            ++run;
        }
        if (run == 0 || run % 3 != 0) {
            return 0;
        }
        for (std::size_t i = first; i < first + run; i += 3) {
            const std::string colour =
                arguments[i] + ", " + arguments[i + 1] + ", " + arguments[i + 2];
            m_failed = true;
            m_refusals.Refuse(
                "arguments " + text::FormatDecimal(static_cast<std::int64_t>(i + 1)) + " to " +
                    text::FormatDecimal(static_cast<std::int64_t>(i + 3)),
                arguments[i] + " " + arguments[i + 1] + " " + arguments[i + 2],
                "three arguments read as three colours: write '" + colour + "' for one",
                m_settings.from);
        }
        return run;
    }

    void Take(const Entry& entry, const Place& place) {
        switch (entry.kind) {
            case Entry::Kind::Skipped:
                return;
            case Entry::Kind::Refused:
                m_failed = true;
                m_refusals.Refuse(place.Text(), entry.text, entry.reason, entry.reader);
                return;
            case Entry::Kind::Colour:
                break;
        }
        if (m_failed) {
            return;  // nothing will be written; only the refusals still matter
        }
        std::string_view name = entry.name;
        if (name.empty() && m_needs_names) {
            if (const auto preset = m_names.Presets().ByCode888(ShownRgb888(entry.colour))) {
                name = preset->name;
            }
        }
        if (m_palette_header && m_first_colour) {
            m_first_colour = false;
            m_output.SetPaletteHeader(m_reader.Header().name, m_reader.Header().columns);
        }
        if (std::optional<std::string> clash =
                m_output.Add(entry.colour, name, entry.written, place)) {
            Tell(m_err, place.Text() + ": " + *clash);
            m_failed = true;
        }
    }

    const Settings& m_settings;
    const ColourNames& m_names;
    EntryReader m_reader;
    Destination& m_destination;
    ColourWriter& m_output;
    std::ostream& m_err;
    Refusals m_refusals;
    bool m_needs_names;
    bool m_palette_header;
    bool m_first_colour = true;
    bool m_failed = false;
    std::uint64_t m_line = 0;
};

// Help or version on the standard output; a failed write is told.
int Show(std::ostream& out, std::ostream& err, std::string_view text, std::string_view what) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (out.flush()) {
        return 0;
    }
    Tell(err, "cannot write the " + std::string(what));
    return 1;
}

// --diagnose ASKED SEEN: 0 when a panel state explains the colour seen, 1 when none does, 2 when
// either is not plainly a colour. ASKED is read as --from says, SEEN as --from auto reads, as a
// colour seen is a colour or a name and never a code.
int Diagnose(const Settings& settings, const ColourNames& names,
             const std::vector<std::string>& colours, Destination& destination, std::ostream& err) {
    const Entry asked = EntryReader(settings.from, settings.lenient, names).Argument(colours[0]);
    Entry seen = EntryReader(From::Auto, settings.lenient, names).Argument(colours[1]);
    if (seen.kind == Entry::Kind::Refused && ReadColour(seen.text, From::Hex565, false, names)) {
        seen.reason =
            "a 5-6-5 code, but SEEN is the colour seen, read as --from auto reads: "
            "write it as #RRGGBB, three numbers or a name";
    }
    Refusals refusals(err);
    for (std::size_t i = 0; i < 2; ++i) {
        const Entry& entry = i == 0 ? asked : seen;
        if (entry.kind != Entry::Kind::Colour) {
            refusals.Refuse(Place{Place::Kind::Argument, i + 1}.Text(), entry.text,
                            entry.kind == Entry::Kind::Refused ? entry.reason : "it is empty",
                            entry.reader);
        }
    }
    if (refusals.Any()) {
        refusals.End(true);
        return 2;
    }
    const std::uint16_t code = model::Code565(model::SwatchColour(asked.colour),
                                              {.rounded = settings.output.code565.rounded});
    const model::ColourState seen_colour = model::SwatchColour(seen.colour);
    const model::PanelDiagnosis diagnosis = model::DiagnosePanel(code, seen_colour);
    const std::string text = settings.output.layout == Layout::Json
                                 ? DiagnosisJson(code, seen_colour, diagnosis)
                                 : DiagnosisText(code, seen_colour, diagnosis);
    if (!destination.Write(text) || !destination.Flush()) {
        Tell(err, destination.Problem());
        return 1;
    }
    return diagnosis.none ? 1 : 0;
}

// --gradient FROM TO: the ramp's codes, each as a colour a panel shows for it, named by its
// step from 0, and on the standard error how many the panel can tell apart.
int Gradient(const Settings& settings, const std::vector<std::string>& colours,
             Converter& converter, std::ostream& err) {
    std::array<Entry, 2> ends;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        ends[i] = converter.Reader().Argument(colours[i]);
    }
    Refusals refusals(err);
    for (std::size_t i = 0; i < ends.size(); ++i) {
        if (ends[i].kind != Entry::Kind::Colour) {
            refusals.Refuse(Place{Place::Kind::Argument, i + 1}.Text(), ends[i].text,
                            ends[i].kind == Entry::Kind::Refused ? ends[i].reason : "it is empty",
                            ends[i].reader);
        }
    }
    if (refusals.Any()) {
        refusals.End(!settings.lenient);
        return 1;
    }
    const Ramp ramp =
        MakeRamp(ends[0].colour, ends[1].colour, settings.steps, settings.output.code565.rounded);
    for (std::size_t i = 0; i < ramp.codes.size() && !converter.Failed(); ++i) {
        converter.Add(model::Expand565(ramp.codes[i]),
                      text::FormatDecimal(static_cast<std::int64_t>(i)),
                      {Place::Kind::Argument, 0});
    }
    const int code = converter.Finish();
    if (code == 0) {
        const auto count = [](std::size_t n) {
            return text::FormatDecimal(static_cast<std::int64_t>(n));
        };
        const std::string levels = " (" + count(ramp.levels[0]) +
                                   (ramp.levels[0] == 1 ? " level of red, " : " levels of red, ") +
                                   count(ramp.levels[1]) + " of green, " + count(ramp.levels[2]) +
                                   " of blue)";
        if (settings.steps) {
            Tell(err, count(ramp.codes.size()) + " steps asked, " + count(ramp.distinct) +
                          " distinct on a 5-6-5 panel" + levels);
        } else {
            Tell(err, count(ramp.codes.size()) + (ramp.codes.size() == 1 ? " step" : " steps") +
                          ", each distinct on a 5-6-5 panel" + levels);
        }
    }
    return code;
}

int RunOrThrow(int argc, const char* const* argv, std::istream& in, std::ostream& out,
               std::ostream& err, int out_file) {
    CommandLine command;
    try {
        command = ReadCommandLine(argc, argv);
    } catch (const UsageError& error) {
        Tell(err, error.message);
        return 2;
    }
    switch (command.kind) {
        case CommandLine::Kind::Help:
            return Show(out, err, command.text, "help");
        case CommandLine::Kind::Version:
            return Show(out, err, command.text, "version");
        case CommandLine::Kind::Run:
            break;
    }
    const Settings& settings = command.settings;
    const ColourNames names;
    Destination destination(out, out_file);
    try {
        if (settings.task == Task::Diagnose) {
            return Diagnose(settings, names, command.colours, destination, err);
        }
        std::optional<Output> converted;
        std::optional<FaultTable> fault_table;
        ColourWriter* writer = nullptr;
        if (settings.task == Task::Faults) {
            const FaultLayout layout = settings.output.layout == Layout::Csv ? FaultLayout::Csv
                                       : settings.output.layout == Layout::Json
                                           ? FaultLayout::Json
                                           : FaultLayout::Table;
            writer = &fault_table.emplace(layout, settings.output.code565.rounded, destination);
        } else {
            writer = &converted.emplace(settings.output, destination);
        }
        Converter converter(settings, names, destination, *writer, err);
        if (settings.task == Task::Gradient) {
            return Gradient(settings, command.colours, converter, err);
        }
        if (command.colours.empty()) {
            converter.ConvertInput(in);
        }
        converter.ConvertArguments(command.colours, in);
        return converter.Finish();
    } catch (const HoldError& error) {
        destination.CutBack();
        Tell(err, error.what());
        return 1;
    } catch (const std::bad_alloc&) {
        destination.CutBack();
        throw;
    }
}

}  // namespace

int Run(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err,
        int out_file) {
    try {
        return RunOrThrow(argc, argv, in, out, err, out_file);
    } catch (const std::bad_alloc&) {
        // Said without taking memory.
        constexpr std::string_view kMessage = "kivo-colour: not enough memory\n";
        err.write(kMessage.data(), static_cast<std::streamsize>(kMessage.size()));
        err.flush();
        return 1;
    }
}

}  // namespace kivo::cli
