// The canvas control, its backing image and drawing on it.

#include "toolkit/qt/canvas.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <limits>
#include <map>

#include "toolkit/qt/drag_drop.h"
#include "toolkit/qt/menus.h"
#include "toolkit/qt/registry.h"
#include "toolkit/qt/tooltips.h"

namespace kivo::toolkit {
namespace {

constexpr int kBorderWidth = 2;

std::map<DrawingTarget, detail::Canvas*>& Targets() {
    static std::map<DrawingTarget, detail::Canvas*> targets;
    return targets;
}

QPointer<detail::Canvas>& OpenDrawing() {
    static QPointer<detail::Canvas> open;
    return open;
}

DrawingTarget NewTarget() {
    static DrawingTarget last = 0;
    last = last == std::numeric_limits<DrawingTarget>::max() ? 1 : last + 1;
    return last;
}

}  // namespace

namespace detail {

Canvas::Canvas(ControlNumber number, QImage image, bool border, QWidget* parent)
    : QWidget(parent),
      m_number(number),
      m_image(std::move(image)),
      m_border(border),
      m_target(NewTarget()) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    Targets()[m_target] = this;
}

Canvas::~Canvas() {
    Targets().erase(m_target);
}

void Canvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_border) {
        qDrawWinPanel(&painter, rect(), palette(), true);
    }
    const int inset = m_border ? kBorderWidth : 0;
    painter.drawImage(QPoint(inset, inset), m_image);
}

bool Canvas::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        ShowTooltip(m_number, this, static_cast<QHelpEvent*>(event), QString());
        return true;
    }
    return QWidget::event(event);
}

// Clicks and the wheel change nothing here; they are reported and go no further.
void Canvas::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) {
        m_press = event->position().toPoint();
    }
    Raise(EventKind::Control, m_number, kMouseEvent);
}

void Canvas::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!m_press || (event->buttons() & Qt::LeftButton) == 0 || !HasDragSource(m_number)) {
        return;
    }
    const QPoint moved = event->position().toPoint() - *m_press;
    if (moved.manhattanLength() >= QApplication::startDragDistance()) {
        m_press.reset();
        DragFrom(m_number, this);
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
    Raise(EventKind::Control, m_number, kMouseEvent);
}

// Only the program's entries: a canvas has none of its own.
void Canvas::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu;
    AddProgramEntries(m_number, &menu);
    if (menu.isEmpty()) {
        event->ignore();
        return;
    }
    event->accept();
    menu.exec(event->globalPos());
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

DrawingTarget GetDrawingTarget(ControlNumber canvas) {
    const auto* found = detail::FindAs<detail::Canvas>(canvas);
    return found == nullptr || found->Image().isNull() ? 0 : found->Target();
}

std::int32_t BeginDrawing(DrawingTarget target) {
    const auto found = Targets().find(target);
    if (!detail::IsStarted() || found == Targets().end() || !OpenDrawing().isNull()) {
        return 0;
    }
    OpenDrawing() = found->second;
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
    const auto bits = static_cast<std::uint32_t>(colour);
    const auto red = static_cast<uchar>(bits & 0xFFu);
    const auto green = static_cast<uchar>((bits >> 8) & 0xFFu);
    const auto blue = static_cast<uchar>((bits >> 16) & 0xFFu);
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
