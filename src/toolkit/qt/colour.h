#pragma once

// The program's packed colours as Qt's.

#include <QColor>
#include <cstdint>

namespace kivo::toolkit::detail {

// Red in bits 0..7, green in 8..15, blue in 16..23, as MakeColour packs them; opaque.
inline QColor UnpackColour(std::int32_t colour) {
    const auto bits = static_cast<std::uint32_t>(colour);
    return {static_cast<int>(bits & 0xFFu), static_cast<int>(bits >> 8 & 0xFFu),
            static_cast<int>(bits >> 16 & 0xFFu)};
}

}  // namespace kivo::toolkit::detail
