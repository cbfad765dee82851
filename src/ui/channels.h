#pragma once

// The three channels as the window shows them: each one's slider, its value box and the divisor
// that reduces it to 5-6-5 depth.

#include <array>
#include <cstdint>

#include "model/colour_state.h"
#include "model/encodings.h"
#include "ui/controls.h"

namespace kivo::ui {

struct Channel {
    std::int32_t model::ColourState::*value;
    ControlNumber slider;
    ControlNumber value_box;
    std::int32_t divisor;
};

inline constexpr Channel kRed{&model::ColourState::red, RedSlider, RedValue, model::kRedDivisor};
inline constexpr Channel kGreen{&model::ColourState::green, GreenSlider, GreenValue,
                                model::kGreenDivisor};
inline constexpr Channel kBlue{&model::ColourState::blue, BlueSlider, BlueValue,
                               model::kBlueDivisor};
inline constexpr std::array<Channel, 3> kChannels{kRed, kGreen, kBlue};

}  // namespace kivo::ui
