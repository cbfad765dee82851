#include "ui/copy_as.h"

#include <cstddef>

#include "model/encodings.h"
#include "model/named_colours.h"
#include "toolkit/clipboard.h"
#include "ui/current_colour.h"
#include "ui/packed_colour.h"

namespace kivo::ui {
namespace {

// Entry ids: this plus the form's place in kColourForms.
constexpr std::int32_t kFirstCopyAsId = 100;

model::ColourForm& LastForm() {
    static model::ColourForm form = model::ColourForm::Rgb565;
    return form;
}

}  // namespace

model::ColourForm LastCopiedForm() {
    return LastForm();
}

void ResetLastCopiedForm() {
    LastForm() = model::ColourForm::Rgb565;
}

std::string CurrentFormText(model::ColourForm form) {
    return model::PresetFormText(form, CurrentColour());
}

toolkit::MenuEntry CopyAsMenu() {
    toolkit::MenuEntry menu{.text = "Copy as", .mnemonic = 'a'};
    menu.entries.reserve(model::kColourForms.size());
    for (std::size_t index = 0; index < model::kColourForms.size(); ++index) {
        const model::FormNames& names = model::kColourForms[index];
        menu.entries.push_back({.text = std::string(names.menu_name),
                                .detail = CurrentFormText(names.form),
                                .keys = names.form == LastForm() ? std::string(kCopyShortcut) : "",
                                .id = kFirstCopyAsId + static_cast<std::int32_t>(index)});
    }
    return menu;
}

std::optional<model::ColourForm> CopyAsFormOf(std::int32_t id) {
    const std::int64_t index = std::int64_t{id} - kFirstCopyAsId;
    if (index < 0 || index >= static_cast<std::int64_t>(model::kColourForms.size())) {
        return std::nullopt;
    }
    return model::kColourForms[static_cast<std::size_t>(index)].form;
}

void CopyAs(model::ColourForm form, bool with_colour) {
    LastForm() = form;
    std::optional<std::int32_t> colour;
    if (with_colour) {
        colour = Packed(model::SwatchColour(CurrentColour()));
    }
    toolkit::CopyToClipboard(CurrentFormText(form), colour);
}

void OnCopyShortcut() {
    toolkit::CopyToClipboard(CurrentFormText(LastForm()));
}

}  // namespace kivo::ui
