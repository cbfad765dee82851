#pragma once

// The desktop's clipboard.

#include <cstdint>
#include <optional>
#include <string>

namespace kivo::toolkit {

// Replaces what the clipboard holds with `text` as plain text and, when given, `colour` (as
// MakeColour packs it; bits 24..31 ignored) as application/x-color, opaque, for programs that
// take a colour itself.
void CopyToClipboard(const std::string& text, std::optional<std::int32_t> colour = std::nullopt);

}  // namespace kivo::toolkit
