// Drawing goes to the backing image, which the canvas shows; a drag out of it carries the
// program's colour as application/x-color (QMimeData's colour) and its text under every name
// plain text goes by.

#include "toolkit/qt/controls/canvas.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWheelEvent>
#include <algorithm>
#include <limits>

#include "toolkit/drag_drop.h"
#include "toolkit/qt/core/crossings.h"
#include "toolkit/qt/core/registry.h"
#include "toolkit/qt/hooks/menu_entries.h"

namespace kivo::toolkit {
namespace {

constexpr int kBorderWidth = 2;
constexpr int kDragImageSize = 32;

QPointer<detail::Canvas>& OpenDrawing() {
    static QPointer<detail::Canvas> open;
    return open;
}

// Never reused while the toolkit runs, so that a target kept after its canvas went finds none.
DrawingTarget NewTarget() {
    static DrawingTarget last = 0;
    last = last == std::numeric_limits<DrawingTarget>::max() ? 1 : last + 1;
    return last;
}

// The canvas whose target was given out or found last: the program asks for a canvas's target
// right before it draws, so the registry is rarely searched.
QPointer<detail::Canvas>& LastTargeted() {
    static QPointer<detail::Canvas> last;
    return last;
}

detail::Canvas* CanvasOf(DrawingTarget target) {
    QPointer<detail::Canvas>& last = LastTargeted();
    if (last.isNull() || last->Target() != target) {
        last = static_cast<detail::Canvas*>(detail::FindWhere([target](const QWidget& widget) {
            const auto* canvas = dynamic_cast<const detail::Canvas*>(&widget);
            return canvas != nullptr && canvas->Target() == target;
        }));
    }
    return last.data();
}

DragSource DragSourceOf(ControlNumber canvas) {
    const detail::ControlEntry* entry = detail::EntryOf(canvas);
    return entry == nullptr ? nullptr : entry->drag_source;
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

Canvas::Canvas(ControlNumber number, QImage image, bool border, QWidget* parent)
    : AnswersTooltips<QWidget>(number, parent),
      m_image(std::move(image)),
      m_border(border),
      m_target(NewTarget()) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    // Moves without a button reach it too, so that its tooltip is made as the pointer comes.
    setMouseTracking(true);
}

void Canvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_border) {
        qDrawWinPanel(&painter, rect(), palette(), true);
    }
    const int inset = m_border ? kBorderWidth : 0;
    painter.drawImage(QPoint(inset, inset), m_image);
}

// Clicks and the wheel change nothing here; they are reported and go no further.
void Canvas::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) {
        m_press = event->position().toPoint();
    }
    Raise(EventKind::Control, Number(), kMouseEvent);
}

void Canvas::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!m_press || (event->buttons() & Qt::LeftButton) == 0 || DragSourceOf(Number()) == nullptr) {
        return;
    }
    const QPoint moved = event->position().toPoint() - *m_press;
    if (moved.manhattanLength() >= QApplication::startDragDistance()) {
        m_press.reset();
        DragOut();
    }
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) {
        m_press.reset();
    }
}

void Canvas::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void Canvas::wheelEvent(QWheelEvent* event) {
    event->accept();
    Raise(EventKind::Control, Number(), kMouseEvent);
}

// Only the program's entries: a canvas has none of its own.
void Canvas::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu;
    AddProgramEntries(Number(), &menu);
    if (menu.isEmpty()) {
        event->ignore();
        return;
    }
    event->accept();
    menu.exec(event->globalPos());
}

void Canvas::DragOut() {
    const DragSource source = DragSourceOf(Number());
    if (source == nullptr) {
        return;
    }
    const Dragged dragged = source(Number());
    const QColor colour = UnpackColour(dragged.colour);
    auto* carried = new QMimeData;
    carried->setColorData(colour);
    // application/x-color alone does not reach another Qt 6.4 program: the text always goes too.
    // Qt offers text/plain as UTF8_STRING, STRING and TEXT too, but not as the name that says
    // its character set: a program that asks for that one alone gets the text as well.
    const QString text = FromText(dragged.text);
    carried->setText(text);
    carried->setData(QStringLiteral("text/plain;charset=utf-8"), text.toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(carried);
    drag->setPixmap(DragImage(colour));
    drag->setHotSpot(QPoint(kDragImageSize / 2, kDragImageSize / 2));
    drag->exec(Qt::CopyAction);
}

QImage NewCanvasImage(std::int32_t width, std::int32_t height, bool border) {
    const std::int64_t inset = border ? 2 * kBorderWidth : 0;
    const auto image_width = static_cast<int>(std::max<std::int64_t>(width - inset, 1));
    const auto image_height = static_cast<int>(std::max<std::int64_t>(height - inset, 1));
    QImage image(image_width, image_height, QImage::Format_RGB888);
    if (!image.isNull()) {
        image.fill(Qt::white);
    }
    return image;
}

void EndAnyDrawing() {
    OpenDrawing() = nullptr;
}

}  // namespace detail

void SetDragSource(ControlNumber canvas, DragSource source) {
    detail::ControlEntry* entry = detail::EntryOf(canvas);
    if (entry != nullptr && dynamic_cast<detail::Canvas*>(entry->widget.data()) != nullptr) {
        entry->drag_source = source;
    }
}

DrawingTarget GetDrawingTarget(ControlNumber canvas) {
    auto* found = detail::FindAs<detail::Canvas>(canvas);
    if (found == nullptr || found->Image().isNull()) {
        return 0;
    }
    LastTargeted() = found;
    return found->Target();
}

std::int32_t BeginDrawing(DrawingTarget target) {
    if (!detail::IsStarted() || target == 0 || !OpenDrawing().isNull()) {
        return 0;
    }
    detail::Canvas* canvas = CanvasOf(target);
    if (canvas == nullptr) {
        return 0;
    }
    OpenDrawing() = canvas;
    return 1;
}

void FillBox(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
             std::int32_t colour) {
    detail::Canvas* canvas = OpenDrawing().data();
    if (canvas == nullptr) {
        return;
    }
    QImage& image = canvas->Image();
    // Wide enough that moving the corner or making the size positive never overflows.
    std::int64_t left = x;
    std::int64_t top = y;
    std::int64_t box_width = width;
    std::int64_t box_height = height;
    if (box_width < 0) {
        left += box_width;
        box_width = -box_width;
    }
    if (box_height < 0) {
        top += box_height;
        box_height = -box_height;
    }
    const std::int64_t right = std::min<std::int64_t>(left + box_width, image.width());
    const std::int64_t bottom = std::min<std::int64_t>(top + box_height, image.height());
    left = std::max<std::int64_t>(left, 0);
    top = std::max<std::int64_t>(top, 0);
    if (left >= right || top >= bottom) {
        return;
    }
    const QColor fill = detail::UnpackColour(colour);
    const auto red = static_cast<uchar>(fill.red());
    const auto green = static_cast<uchar>(fill.green());
    const auto blue = static_cast<uchar>(fill.blue());
    for (std::int64_t row = top; row < bottom; ++row) {
        uchar* pixel = image.scanLine(static_cast<int>(row)) + 3 * left;
        for (std::int64_t column = left; column < right; ++column) {
            *pixel++ = red;
            *pixel++ = green;
            *pixel++ = blue;
        }
    }
}

void EndDrawing() {
    detail::Canvas* canvas = OpenDrawing().data();
    OpenDrawing() = nullptr;
    if (canvas != nullptr) {
        // At once, not at the next paint cycle: the new colour is on screen when this returns.
        canvas->repaint();
    }
}

}  // namespace kivo::toolkit
