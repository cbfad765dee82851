#pragma once

// The numbered-control toolkit the program's window runs on. The program names the window and
// every control by a number of its own choosing; an operation on a number that names nothing
// does nothing, and a read then gives 0 or "". Everything runs on one thread.
//
// Event rules the program relies on:
// - A bound handler runs at once, inside the handling of the user's action, and the event is
//   also queued for WaitEvent (not twice in a row when equal to the last one still queued).
// - Every event raised while the program itself sets a text, a slider position or appends a list
//   entry is discarded: it runs no handler and is not queued. So no handler starts another.
// - A text field raises kChangeEvent after every change of its text by the user; a drop-down
//   list after every pick, the current entry's too; a slider kScrollEvent for every scroll step
//   (arrow, track, drag, auto-repeat, wheel) with its position already moved, and, unmoved, once
//   more when a mouse gesture ends, twice for a drag (the thumb let go, then the end of scroll).

#include <cstdint>
#include <string>

namespace kivo::toolkit {

using ControlNumber = std::int32_t;
using Handler = void (*)();

// Event types. A handler bound with kAnyEvent runs for every event of its control.
inline constexpr std::int32_t kAnyEvent = 0;
inline constexpr std::int32_t kCloseEvent = 16;
inline constexpr std::int32_t kChangeEvent = 768;
inline constexpr std::int32_t kScrollEvent = 769;
inline constexpr std::int32_t kFocusEvent = 770;
inline constexpr std::int32_t kMouseEvent = 771;

enum class EventKind : std::int32_t { None = 0, Window = 1, Control = 2 };

struct Event {
    EventKind kind = EventKind::None;
    ControlNumber number = 0;
    std::int32_t type = 0;

    friend bool operator==(const Event&, const Event&) = default;
};

// Options, one set per kind of control; combine with |.
namespace window_options {
inline constexpr std::uint32_t kCentred = 1u << 0;
inline constexpr std::uint32_t kTitleBar = 1u << 1;
inline constexpr std::uint32_t kSystemMenu = 1u << 2;
}  // namespace window_options

namespace label_options {
inline constexpr std::uint32_t kCentred = 1u << 0;
inline constexpr std::uint32_t kSunkenBorder = 1u << 1;
}  // namespace label_options

namespace field_options {
inline constexpr std::uint32_t kReadOnly = 1u << 0;
inline constexpr std::uint32_t kNoBorder = 1u << 1;
}  // namespace field_options

namespace canvas_options {
inline constexpr std::uint32_t kSunkenBorder = 1u << 0;
}  // namespace canvas_options

// Starts the toolkit; called once before every other operation.
void ToolkitStart();

// Closes every window, drops queued events and handler bindings, and stops the toolkit.
void ToolkitStop();

// Opens and shows the top-level window with an inner area of exactly inner_width x
// inner_height; with kCentred, x and y are ignored and the outer frame is centred on the screen.
// Controls made afterwards belong to it. Non-zero on success.
std::int32_t MakeWindow(ControlNumber number, std::int32_t x, std::int32_t y,
                        std::int32_t inner_width, std::int32_t inner_height,
                        const std::string& title, std::uint32_t options);

// Positions are the outer top-left corner in the window's inner area; sizes include borders.
// Every Make* gives non-zero on success. Creation order is the keyboard focus order.
std::int32_t MakeLabel(ControlNumber number, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height, const std::string& text, std::uint32_t options);

// A horizontal slider whose positions are held in minimum..maximum - page + 1.
std::int32_t MakeSlider(ControlNumber number, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height, std::int32_t minimum, std::int32_t maximum,
                        std::int32_t page);

std::int32_t MakeTextField(ControlNumber number, std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height, const std::string& text, std::uint32_t options);

// A drawing surface with a white backing image of its inner size (less 4 with the border).
std::int32_t MakeCanvas(ControlNumber number, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height, std::uint32_t options);

// A non-editable, unsorted drop-down list, `height` tall when closed; no entry is current.
std::int32_t MakeDropDownList(ControlNumber number, std::int32_t x, std::int32_t y,
                              std::int32_t width, std::int32_t height);

void SetControlText(ControlNumber number, const std::string& text);

// A list gives its current entry's text, "" while none is current.
std::string GetControlText(ControlNumber number);

// The position is held within the slider's range.
void SetSliderPosition(ControlNumber number, std::int32_t position);
std::int32_t GetSliderPosition(ControlNumber number);

// Adds the entry last; makes no entry current. Non-zero on success.
std::int32_t AppendListEntry(ControlNumber number, const std::string& text);

// Replaces the control's binding: the handler runs for events of `event_type`, or for every
// event of the control with kAnyEvent.
void BindHandler(ControlNumber number, Handler handler, std::int32_t event_type);

// The oldest queued event, waiting for input while none is queued. A close request queues the
// window's kCloseEvent and leaves the window open.
Event WaitEvent();

// Drawing on a canvas's backing image: get the target, begin, fill, end. Only one drawing is
// open at a time; EndDrawing repaints the canvas from its image at once.
using DrawingTarget = std::int32_t;  // 0 means none
DrawingTarget GetDrawingTarget(ControlNumber canvas);
std::int32_t BeginDrawing(DrawingTarget target);

// red + 256 * green + 65536 * blue with 32-bit wrap-around, no channel clamped: red lands in
// bits 0..7, green in 8..15 and blue in 16..23; bits 24..31 do not affect a fill.
constexpr std::int32_t MakeColour(std::int32_t red, std::int32_t green, std::int32_t blue) {
    const auto sum = static_cast<std::uint32_t>(red) + (static_cast<std::uint32_t>(green) << 8) +
                     (static_cast<std::uint32_t>(blue) << 16);
    return static_cast<std::int32_t>(sum);
}

// An opaque fill of the open drawing's image. A negative width or height moves the corner by
// that much; the box is then cut to the image.
void FillBox(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
             std::int32_t colour);
void EndDrawing();

}  // namespace kivo::toolkit
