// kivo-colour writes each colour straight into its output buffer; model::FormText and
// model::CDefineText, which the window's "Copy as" uses, are the reference it must equal byte for
// byte. For any colour (channels outside 0..255 too, as --lenient reads them), any name and any
// prefix, with every option of the codes:
// - each single form, and the 5-6-5 codes, are model's;
// - a c-define line is model::CDefineText of model::CConstantName;
// - a JSON object and a CSV row are what the forms' texts, quoted and escaped one by one, give.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "cli/writing/cells.h"
#include "cli/writing/form_writer.h"
#include "cli/writing/held_output.h"
#include "cli/writing/output.h"
#include "fuzz_check.h"
#include "model/encodings.h"
#include "model/forms.h"
#include "text/number_text.h"
#include "text/utf8.h"

namespace {

using kivo::fuzz::Fail;
using kivo::model::ColourForm;
using kivo::model::ColourState;

// A JSON string, escaped a code point at a time.
void ReferenceJsonString(std::string& out, std::string_view text) {
    static constexpr std::string_view kHex = "0123456789abcdef";
    out += '"';
    while (!text.empty()) {
        const char c = text.front();
        const kivo::text::CodePoint code = kivo::text::DecodeUtf8(text);
        if (code.length == 0) {
            out += "\\ufffd";
            text.remove_prefix(1);
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (kivo::text::IsControl(code.value)) {
            out += "\\u00";
            out += kHex[code.value >> 4];
            out += kHex[code.value & 0xFu];
        } else {
            out.append(text.substr(0, code.length));
        }
        text.remove_prefix(code.length);
    }
    out += '"';
}

std::string ReferenceForm(ColourForm form, const ColourState& colour, std::string_view name,
                          const kivo::cli::OutputOptions& options) {
    if (form == ColourForm::CConstant) {
        return kivo::model::CDefineText(kivo::model::CConstantName(colour, name, options.prefix),
                                        kivo::model::Code565(colour, options.code565), colour);
    }
    return kivo::model::FormText(form, colour);
}

std::string ReferenceJson(const ColourState& colour, std::string_view name,
                          const kivo::cli::OutputOptions& options) {
    std::string object = "[\n  {\"name\": ";
    if (name.empty()) {
        object += "null";
    } else {
        ReferenceJsonString(object, name);
    }
    for (const auto& [key, channel] :
         {std::pair{", \"red\": ", colour.red}, std::pair{", \"green\": ", colour.green},
          std::pair{", \"blue\": ", colour.blue}}) {
        object += key;
        kivo::text::AppendDecimal(object, channel);
    }
    for (const kivo::model::FormNames& names : kivo::model::kColourForms) {
        object += ", ";
        ReferenceJsonString(object, names.short_name);
        object += ": ";
        if (names.form == ColourForm::Rgb565Decimal) {
            object += ReferenceForm(names.form, colour, name, options);
        } else {
            ReferenceJsonString(object, ReferenceForm(names.form, colour, name, options));
        }
    }
    return object + "}\n]\n";
}

std::string ReferenceCsv(const ColourState& colour, std::string_view name,
                         const kivo::cli::OutputOptions& options) {
    std::string text = "name,red,green,blue";
    for (const kivo::model::FormNames& names : kivo::model::kColourForms) {
        text += ',';
        text += names.short_name;
    }
    text += "\r\n";
    kivo::cli::AppendCsvField(text, kivo::cli::ShownName(name));
    for (const std::int32_t channel : {colour.red, colour.green, colour.blue}) {
        text += ',';
        kivo::text::AppendDecimal(text, channel);
    }
    for (const kivo::model::FormNames& names : kivo::model::kColourForms) {
        text += ',';
        kivo::cli::AppendCsvField(text, ReferenceForm(names.form, colour, name, options));
    }
    return text + "\r\n";
}

// What the converter's output writes for the one colour.
std::string Written(const kivo::cli::OutputOptions& options, const ColourState& colour,
                    std::string_view name) {
    std::ostringstream stream;
    kivo::cli::Destination destination(stream);
    kivo::cli::Output output(options, destination);
    if (output.Add(colour, name, !name.empty(), {kivo::cli::Place::Kind::Argument, 1})) {
        Fail("one colour is always added");
    }
    if (!output.Finish()) {
        Fail("one colour is always written");
    }
    return stream.str();
}

void Expect(const std::string& written, const std::string& reference, std::string_view what) {
    if (written != reference) {
        Fail(what, written + "\n  instead of\n" + reference);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const auto choice = provider.ConsumeIntegral<std::uint32_t>();
    kivo::cli::OutputOptions options;
    options.code565 = {.rounded = (choice & 1u) != 0,
                       .bgr = (choice >> 1 & 1u) != 0,
                       .swapped = (choice >> 2 & 1u) != 0};
    const bool in_range = (choice >> 3 & 1u) != 0;
    options.prefix = provider.ConsumeRandomLengthString(24);
    std::erase(options.prefix, '\0');  // an argument holds none
    const std::string name = provider.ConsumeRandomLengthString(64);
    ColourState colour;
    for (std::int32_t* channel : {&colour.red, &colour.green, &colour.blue}) {
        *channel = in_range ? provider.ConsumeIntegralInRange<std::int32_t>(0, 255)
                            : provider.ConsumeIntegral<std::int32_t>();
    }
    // The forms are of the swatch's colour, as the converter hands them on.
    const ColourState shown = kivo::model::SwatchColour(colour);
    const std::uint32_t rgb = kivo::cli::ShownRgb888(colour);
    if (rgb != kivo::model::Code888(colour)) {
        Fail("the shown colour is the swatch's");
    }
    if (kivo::cli::Code565Of(rgb, options.code565) !=
        kivo::model::Code565(colour, options.code565)) {
        Fail("a 5-6-5 code is model's");
    }

    for (const kivo::model::FormNames& names : kivo::model::kColourForms) {
        options.layout = kivo::cli::Layout::OneForm;
        options.form = names.form;
        Expect(Written(options, colour, name),
               ReferenceForm(names.form, shown, name, options) + "\n",
               "a single form is model's text");
    }
    options.layout = kivo::cli::Layout::Json;
    Expect(Written(options, colour, name), ReferenceJson(shown, name, options),
           "a JSON object is the forms' texts as JSON strings");
    options.layout = kivo::cli::Layout::Csv;
    Expect(Written(options, colour, name), ReferenceCsv(shown, name, options),
           "a CSV row is the forms' texts as CSV fields");
    return 0;
}
