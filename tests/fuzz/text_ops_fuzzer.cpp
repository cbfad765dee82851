// The text operations that take a probe, a separator or a fill, chosen by the input's last byte.
// Layout (FuzzedDataProvider): from the end the selector byte, a signed 32-bit number (field
// index, start or width) and a 32-bit mode; from the front the probe and the replacement, each
// ended by a backslash and one more byte; the rest is the text.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "reference_text.h"
#include "text/text_ops.h"

namespace {

namespace ref = kivo::fuzz::reference;
namespace text = kivo::text;
using kivo::fuzz::Fail;
using kivo::fuzz::Require;

enum class Op : std::uint8_t { FieldAt, RemoveAll, ReplaceAll, FindText, PadLeft, TrimSpaces };
constexpr unsigned kOpCount = 6;

// Bit 7 of the selector squeezes every byte onto the characters that field texts are made of,
// and the letters at the ends of A-Z and a-z with their neighbours "@[`{", so that probes and
// texts meet far more often than random bytes would and case folding meets its edges.
constexpr unsigned kSmallAlphabetBit = 0x80;
constexpr std::string_view kSmallAlphabet = " ,=()aAbBrRgGxX&hH$#%0123456789-+\tzZ@[`{";

// Widths beyond this would only spend the run on allocating fill.
constexpr std::int32_t kWidestPad = 1 << 16;

struct Input {
    Op op;
    std::int32_t number;
    std::uint32_t mode;
    std::string probe;
    std::string replacement;
    std::string text;
};

// Upper-case letters become lower-case ones and the other way round.
std::string SwapCase(std::string_view bytes) {
    std::string swapped(bytes);
    for (char& c : swapped) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return swapped;
}

bool IgnoresCase(std::uint32_t mode) {
    return (mode & kivo::text::kIgnoreCase) != 0;
}

void Squeeze(std::string& bytes) {
    for (char& c : bytes) {
        c = kSmallAlphabet[static_cast<unsigned char>(c) % kSmallAlphabet.size()];
    }
}

Input Read(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const auto selector = provider.ConsumeIntegral<std::uint8_t>();
    Input input{static_cast<Op>((selector & ~kSmallAlphabetBit) % kOpCount),
                provider.ConsumeIntegral<std::int32_t>(),
                provider.ConsumeIntegral<std::uint32_t>(),
                provider.ConsumeRandomLengthString(16),
                provider.ConsumeRandomLengthString(16),
                provider.ConsumeRemainingBytesAsString()};
    if ((selector & kSmallAlphabetBit) != 0) {
        Squeeze(input.probe);
        Squeeze(input.replacement);
        Squeeze(input.text);
    }
    return input;
}

void CheckFieldAt(const Input& in) {
    const std::string field = text::FieldAt(in.text, in.number, in.probe);
    Require(field.size() <= in.text.size(), "FieldAt is no longer than the text");
    if (field != ref::FieldAt(in.text, in.number, in.probe)) {
        Fail("FieldAt agrees with the literal scan", field);
    }
    if (in.probe.empty()) {
        return;
    }
    Require(field.find(in.probe) == std::string::npos, "a field holds no separator");
    // The fields joined by the separator give the text back, and there is none after the last.
    const std::size_t separators = ref::CountOccurrences(in.text, in.probe);
    if (separators > 64) {
        return;
    }
    std::string joined = text::FieldAt(in.text, 1, in.probe);
    for (std::size_t i = 2; i <= separators + 1; ++i) {
        joined += in.probe;
        joined += text::FieldAt(in.text, static_cast<std::int32_t>(i), in.probe);
    }
    Require(joined == in.text, "the fields joined by the separator give the text");
    Require(text::FieldAt(in.text, static_cast<std::int32_t>(separators + 2), in.probe).empty(),
            "there is no field after the last separator");
}

void CheckRemoveAll(const Input& in) {
    const std::string rest = text::RemoveAll(in.text, in.probe, in.mode, in.number);
    Require(rest.size() <= in.text.size(), "RemoveAll is no longer than the text");
    if (!in.probe.empty()) {
        Require((in.text.size() - rest.size()) % in.probe.size() == 0,
                "RemoveAll drops whole probes only");
    }
    const std::size_t kept_ahead =
        in.number > 1 ? std::min(in.text.size(), static_cast<std::size_t>(in.number) - 1) : 0;
    Require(rest.compare(0, kept_ahead, in.text, 0, kept_ahead) == 0,
            "RemoveAll keeps everything before start");
    if (rest != ref::RemoveAll(in.text, in.probe, in.mode, in.number)) {
        Fail("RemoveAll agrees with the literal scan", rest);
    }
    Require(rest == text::RemoveAll(in.text, in.probe, in.mode & text::kIgnoreCase, in.number),
            "RemoveAll ignores every mode flag but the first");
    if (IgnoresCase(in.mode)) {
        Require(
            text::RemoveAll(SwapCase(in.text), in.probe, in.mode, in.number) == SwapCase(rest) &&
                text::RemoveAll(in.text, SwapCase(in.probe), in.mode, in.number) == rest,
            "RemoveAll ignoring case removes the same places whatever the letters' case");
    }
}

void CheckReplaceAll(const Input& in) {
    const std::string replaced = text::ReplaceAll(in.text, in.probe, in.replacement);
    if (in.probe.empty()) {
        Require(replaced == in.text, "ReplaceAll of an empty find keeps the text");
        return;
    }
    const std::size_t found = ref::CountOccurrences(in.text, in.probe);
    Require(
        replaced.size() == in.text.size() - found * in.probe.size() + found * in.replacement.size(),
        "ReplaceAll swaps each occurrence for one replacement");
    Require(replaced.size() <=
                in.text.size() + in.text.size() / in.probe.size() * in.replacement.size(),
            "ReplaceAll grows no more than one replacement per possible occurrence");
    if (replaced != ref::ReplaceAll(in.text, in.probe, in.replacement)) {
        Fail("ReplaceAll agrees with the literal scan", replaced);
    }
    Require(text::ReplaceAll(in.text, in.probe, in.probe) == in.text,
            "replacing a text by itself keeps the text");
}

void CheckFindText(const Input& in) {
    const std::int32_t found = text::FindText(in.text, in.probe, in.number, in.mode);
    const std::int64_t from = std::max<std::int64_t>(in.number, 1);
    const auto size = static_cast<std::int64_t>(in.text.size());
    Require(found == 0 || (found >= from && found <= size),
            "FindText gives 0 or a position at or after start");
    if (found != 0) {
        Require(ref::OccursAt(in.text, static_cast<std::size_t>(found - 1), in.probe, in.mode),
                "the probe stands where FindText says");
    }
    // No occurrence is skipped: none between start and the position found (or the end).
    const std::int64_t last = found == 0 ? size : found - 1;
    if (!in.probe.empty()) {
        for (std::int64_t position = from; position <= last; ++position) {
            Require(
                !ref::OccursAt(in.text, static_cast<std::size_t>(position - 1), in.probe, in.mode),
                "FindText gives the leftmost occurrence at or after start");
        }
    }
    Require(found == text::FindText(in.text, in.probe, in.number, in.mode & text::kIgnoreCase),
            "FindText ignores every mode flag but the first");
    if (IgnoresCase(in.mode)) {
        Require(text::FindText(SwapCase(in.text), in.probe, in.number, in.mode) == found &&
                    text::FindText(in.text, SwapCase(in.probe), in.number, in.mode) == found,
                "FindText ignoring case finds the same place whatever the letters' case");
    }
}

void CheckPadLeft(const Input& in) {
    const std::int32_t width = in.number > kWidestPad ? in.number % (kWidestPad + 1) : in.number;
    const std::string padded = text::PadLeft(in.text, width, in.probe);
    const std::size_t wanted = width < 0 ? 0 : static_cast<std::size_t>(width);
    Require(padded.size() == wanted, "PadLeft gives exactly max(width, 0) characters");
    const std::size_t kept = std::min(wanted, in.text.size());
    const char fill = in.probe.empty() ? ' ' : in.probe.front();
    Require(padded.compare(wanted - kept, kept, in.text, 0, kept) == 0,
            "PadLeft ends with the text's leftmost characters");
    Require(std::all_of(padded.begin(), padded.begin() + static_cast<std::ptrdiff_t>(wanted - kept),
                        [fill](char c) { return c == fill; }),
            "PadLeft fills with the first character of the fill");
}

void CheckTrimSpaces(const Input& in) {
    if (text::TrimSpaces(in.text) != ref::TrimSpaces(in.text)) {
        Fail("TrimSpaces agrees with the literal trim", in.text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Input input = Read(data, size);
    switch (input.op) {
        case Op::FieldAt:
            CheckFieldAt(input);
            break;
        case Op::RemoveAll:
            CheckRemoveAll(input);
            break;
        case Op::ReplaceAll:
            CheckReplaceAll(input);
            break;
        case Op::FindText:
            CheckFindText(input);
            break;
        case Op::PadLeft:
            CheckPadLeft(input);
            break;
        case Op::TrimSpaces:
            CheckTrimSpaces(input);
            break;
    }
    return 0;
}
