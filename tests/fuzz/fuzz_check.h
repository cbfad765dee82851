#pragma once

// A broken property is a finding like a crash: the target aborts, and libFuzzer keeps the input
// that did it.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kivo::fuzz {

[[noreturn]] inline void Fail(std::string_view property, std::string_view detail = {}) {
    std::fprintf(stderr, "\nProperty broken: %.*s\n", static_cast<int>(property.size()),
                 property.data());
    if (!detail.empty()) {
        // Huge details are cut: libFuzzer writes the whole input to the artifact anyway.
        const int shown = detail.size() > 400 ? 400 : static_cast<int>(detail.size());
        std::fprintf(stderr, "  %.*s\n", shown, detail.data());
    }
    std::abort();
}

inline void Require(bool holds, std::string_view property) {
    if (!holds) {
        Fail(property);
    }
}

}  // namespace kivo::fuzz
