// The clipboard: plain text, and a colour beside it.

#include "toolkit/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "toolkit/qt/colour.h"
#include "toolkit/qt/registry.h"
#include "toolkit/qt/text.h"

namespace kivo::toolkit {

void CopyToClipboard(const std::string& text, std::optional<std::int32_t> colour) {
    if (!detail::IsStarted()) {
        return;
    }
    auto* data = new QMimeData;
    data->setText(detail::FromText(text));
    if (colour) {
        data->setColorData(detail::UnpackColour(*colour));
    }
    QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace kivo::toolkit
