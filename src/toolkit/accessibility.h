#pragma once

// What screen readers learn about the window and its controls, beyond what they show.

#include <cstdint>
#include <string>

#include "toolkit/toolkit.h"

namespace kivo::toolkit {

namespace label_options {
// Decoration only: shown as usual, but left out of what a screen reader walks through.
inline constexpr std::uint32_t kDecorative = 1u << 2;
}  // namespace label_options

// What a screen reader announces for the window or a control: a name that says what it is, and
// a description of what it shows. Nothing on the screen changes.
void SetAccessibleName(ControlNumber number, const std::string& name);
void SetAccessibleDescription(ControlNumber number, const std::string& description);

}  // namespace kivo::toolkit
