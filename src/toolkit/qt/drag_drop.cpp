// Colours and texts dropped onto the window and dragged out of a canvas, as application/x-color
// (QMimeData's colour) and plain text.

#include "toolkit/qt/drag_drop.h"

#include <QColor>
#include <QDrag>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <map>

#include "toolkit/drag_drop.h"
#include "toolkit/qt/canvas.h"
#include "toolkit/qt/colour.h"
#include "toolkit/qt/registry.h"
#include "toolkit/qt/text.h"

namespace kivo::toolkit {
namespace {

constexpr int kDragImageSize = 32;

std::map<ControlNumber, DropHandler>& DropHandlers() {
    static std::map<ControlNumber, DropHandler> handlers;
    return handlers;
}

std::map<ControlNumber, DragSource>& DragSources() {
    static std::map<ControlNumber, DragSource> sources;
    return sources;
}

DropHandler HandlerOf(ControlNumber window) {
    const auto found = DropHandlers().find(window);
    return found == DropHandlers().end() ? nullptr : found->second;
}

// Only text/plain itself: QMimeData::hasText also says yes to a list of files.
bool HasPlainText(const QMimeData* data) {
    return data->hasFormat(QStringLiteral("text/plain"));
}

std::optional<std::int32_t> ColourOf(const QMimeData* data) {
    if (!data->hasColor()) {
        return std::nullopt;
    }
    const QColor colour = qvariant_cast<QColor>(data->colorData()).toRgb();
    if (!colour.isValid()) {
        return std::nullopt;
    }
    return MakeColour(colour.red(), colour.green(), colour.blue());
}

// What the pointer carries: a square of the colour in a thin dark frame.
QPixmap DragImage(const QColor& colour) {
    QPixmap image(kDragImageSize, kDragImageSize);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, kDragImageSize - 1, kDragImageSize - 1);
    return image;
}

}  // namespace

namespace detail {

bool TakesDrop(ControlNumber window, const QMimeData* data) {
    return HandlerOf(window) != nullptr && data != nullptr &&
           (data->hasColor() || HasPlainText(data));
}

bool Drop(ControlNumber window, const QMimeData* data) {
    if (!TakesDrop(window, data)) {
        return false;
    }
    Dropped dropped{ColourOf(data), {}};
    const bool has_text = HasPlainText(data);
    if (has_text) {
        dropped.text = ToText(data->text());
    }
    if (!dropped.colour && !has_text) {
        return false;
    }
    HandlerOf(window)(dropped);
    return true;
}

bool HasDragSource(ControlNumber canvas) {
    return DragSources().count(canvas) != 0;
}

void DragFrom(ControlNumber canvas, QWidget* source) {
    const auto found = DragSources().find(canvas);
    if (found == DragSources().end()) {
        return;
    }
    const Dragged dragged = found->second(canvas);
    const QColor colour = detail::UnpackColour(dragged.colour);
    auto* data = new QMimeData;
    data->setColorData(colour);
    // application/x-color alone does not reach another Qt 6.4 program: the text always goes too.
    data->setText(FromText(dragged.text));
    auto* drag = new QDrag(source);
    drag->setMimeData(data);
    drag->setPixmap(DragImage(colour));
    drag->setHotSpot(QPoint(kDragImageSize / 2, kDragImageSize / 2));
    drag->exec(Qt::CopyAction);
}

void ForgetDragAndDrop() {
    DropHandlers().clear();
    DragSources().clear();
}

}  // namespace detail

void SetDropHandler(ControlNumber window, DropHandler handler) {
    QWidget* widget = detail::Find(window);
    if (widget == nullptr || !widget->isWindow()) {
        return;
    }
    if (handler == nullptr) {
        DropHandlers().erase(window);
    } else {
        DropHandlers()[window] = handler;
    }
    widget->setAcceptDrops(handler != nullptr);
}

void SetDragSource(ControlNumber canvas, DragSource source) {
    if (detail::FindAs<detail::Canvas>(canvas) == nullptr) {
        return;
    }
    if (source == nullptr) {
        DragSources().erase(canvas);
    } else {
        DragSources()[canvas] = source;
    }
}

}  // namespace kivo::toolkit
