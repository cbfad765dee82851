#pragma once

// What the converter hands each colour it reads to, and where in the input the colour stood.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/colour_state.h"
#include "text/text_ops.h"

namespace kivo::cli {

// Which argument or line a colour was read from, for the messages that name it.
struct Place {
    enum class Kind : std::uint8_t { Argument, Line };
    Kind kind = Kind::Argument;
    std::uint64_t number = 0;  // from 1; 0 when not known

    // "argument 2", "line 7".
    std::string Text() const {
        return (kind == Kind::Line ? "line " : "argument ") +
               text::FormatDecimal(static_cast<std::int64_t>(number));
    }
};

// What the converter hands every colour it reads to: one layout of the output.
class ColourWriter {
public:
    virtual ~ColourWriter() = default;

    // Whether the layout shows names, so that a colour without one gets its preset's.
    virtual bool NeedsNames() const = 0;

    // Adds a colour under `name`: the NAME written before "=" (or a palette's own name for the
    // colour) when `written`, else the preset's name or empty for none. A message when the colour
    // cannot be added; the run then fails.
    virtual std::optional<std::string> Add(const model::ColourState& colour, std::string_view name,
                                           bool written, const Place& place) = 0;

    // The line after the one being read, as a hint: a layout that looks names up can fetch what
    // that line's name needs while this line is read. It changes nothing that is written.
    virtual void Foresee(std::string_view /*line*/) {}

    // A GIMP palette's name and columns, as its header says them, for a layout that writes them.
    virtual void SetPaletteHeader(std::string_view /*name*/,
                                  std::optional<std::int32_t> /*columns*/) {}

    // Writes what is still to be written; false when the output could not take it. Throws
    // HoldError when held output cannot be read back.
    virtual bool Finish() = 0;

    // What to tell on the standard error once the output is written, the run a success.
    virtual std::vector<std::string> Notes() const { return {}; }
};

}  // namespace kivo::cli
