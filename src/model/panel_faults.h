#pragma once

// What a wrongly set-up 5-6-5 panel shows for a code, and which set-up explains a colour seen.
//
// A panel can be wrong in three independent ways, the three faults firmware developers meet
// most:
//   bytes swapped         the controller receives the code with its two bytes exchanged, as
//                         when the library sends the low byte first;
//   red and blue swapped  the controller reads bits 15..11 as blue and bits 4..0 as red (a BGR
//                         panel driven as RGB, or the other way round);
//   inverted              the controller shows every bit of the word it received flipped (INVON
//                         where INVOFF was meant, or the other way round).
// The colour a panel shows is the word it received, inverted if so, read in the panel's order,
// and widened to 8 bits a channel as Expand565 does. Each of the eight panel states (the sound
// one and every combination of faults) maps the 16-bit words one to one, by steps that each
// undo themselves, so on any panel every code is shown by exactly one code sent.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/colour_state.h"
#include "model/named_colours.h"

namespace kivo::model {

struct PanelState {
    bool bytes_swapped = false;
    bool red_blue_swapped = false;
    bool inverted = false;

    bool IsSound() const { return !bytes_swapped && !red_blue_swapped && !inverted; }

    friend bool operator==(const PanelState&, const PanelState&) = default;
};

// The eight states: sound, inverted, red and blue swapped, both, then the same four with the
// bytes swapped.
inline constexpr std::array<PanelState, 8> kPanelStates = {{
    {false, false, false},
    {false, false, true},
    {false, true, false},
    {false, true, true},
    {true, false, false},
    {true, false, true},
    {true, true, false},
    {true, true, true},
}};

// A state's place in kPanelStates.
constexpr std::size_t PlaceOf(PanelState state) {
    return std::size_t{state.bytes_swapped} * 4 + std::size_t{state.red_blue_swapped} * 2 +
           std::size_t{state.inverted};
}

// The word the controller receives for `code`: its bytes exchanged when they are swapped.
std::uint16_t ReceivedWord(std::uint16_t code, PanelState state);

// The code a sound panel would need to show what this panel shows for `code`: the received
// word, inverted if so, with red and blue exchanged if so. 0xFFE0 with red and blue swapped
// gives 0x07FF.
std::uint16_t ShownCode(std::uint16_t code, PanelState state);

// What the panel shows for `code`, each channel widened by bit replication: 0xFFE0 with red and
// blue swapped shows (0, 255, 255).
ColourState PanelShows(std::uint16_t code, PanelState state);

// The code to send instead, so that this panel shows what a sound panel shows for `intended`:
// ShownCode(CodeToSend(c, s), s) == c for every code and state.
std::uint16_t CodeToSend(std::uint16_t intended, PanelState state);

// The state's faults in words: "no fault", "inverted", "red and blue swapped",
// "bytes swapped and inverted", "bytes swapped, red and blue swapped and inverted".
std::string FaultText(PanelState state);

// The usual fix of each of the state's faults, one sentence each, in the order bytes,
// red and blue, inversion; empty for the sound state.
std::string FixText(PanelState state);

// One state of a group, with what it takes to mend it.
struct FaultyState {
    PanelState state;
    std::uint16_t received;      // ReceivedWord
    std::uint16_t code_to_send;  // CodeToSend of the group's code
};

// States that show the same colour for a code: two groups of four for 16 codes (black, white,
// 0x55AA ...), groups of two for 4,512 others (0x7BEF looks alike with red and blue swapped,
// 0x00FF with its bytes swapped and inverted), one state a group for most. The states of a
// group can need different codes to send: for 0x0001, bytes swapped needs 0x0100, bytes and red
// and blue swapped 0x0008.
struct FaultGroup {
    ColourState shown;         // PanelShows, the same for every state of the group
    std::uint16_t shown_code;  // ShownCode, likewise
    NearestPreset nearest;     // the preset nearest to `shown`, with the window's naming rule
    std::vector<FaultyState> states;  // in the order of kPanelStates

    // Whether the sound state is among the states: the group shows what was intended.
    bool ShowsIntended() const;
    // The code to send when every state of the group needs the same one; else nothing.
    std::optional<std::uint16_t> CommonCodeToSend() const;
    // The faults of the group in words: FaultText of its one state; for a group that is some
    // states with every combination of other faults, "inverted (the same with or without bytes
    // swapped or red and blue swapped)"; otherwise the states' texts joined by " / ".
    std::string FaultsText() const;
};

// The states for `code` grouped by the colour they show, each group in the place of its first
// state in kPanelStates: the first group is always the one of the sound state. Each group is
// named by FindNearestPresets.
std::vector<FaultGroup> FaultGroups(std::uint16_t code);

// The diagnosis is CIEDE2000 between the colour seen and what each group shows.
//   A runner-up within this of the best is as likely, given how roughly a colour seen on a
//   panel is matched by a name or a photo: both are reported.
inline constexpr double kCloseRunnerUp = 5.0;
//   Beyond this even the best group is a different colour to anyone: none of the three faults
//   explains the colour seen (the panel may have another, such as its gamma or a wrong colour
//   mode). LightBlue, as a user may name the cyan a panel shows for yellow, is 17.4 from it;
//   a random colour lies within 25 of the nearest of a random code's groups seven times in ten.
inline constexpr double kNoStateNear = 25.0;

struct RankedGroup {
    FaultGroup group;
    double difference;  // CIEDE2000 between the colour seen and group.shown
};

struct PanelDiagnosis {
    // Every group, nearest first; groups as near keep their order.
    std::vector<RankedGroup> ranking;
    // ranking[1] lies within kCloseRunnerUp of ranking[0]; ties are always close.
    bool runner_up_close = false;
    // ranking[0] is farther than kNoStateNear.
    bool none = false;

    const RankedGroup& Best() const { return ranking.front(); }
    const RankedGroup* RunnerUp() const { return runner_up_close ? &ranking[1] : nullptr; }
};

// Which panel states explain `seen` on a panel sent the code `asked` (Code565 of the colour asked
// for, as "RGB565" writes it).
PanelDiagnosis DiagnosePanel(std::uint16_t asked, const ColourState& seen);

// Prints "bytes swapped and inverted".
std::ostream& operator<<(std::ostream& out, const PanelState& state);

}  // namespace kivo::model
