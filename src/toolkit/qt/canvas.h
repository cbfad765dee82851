#pragma once

// The canvas control: a drawing surface showing a copy of its backing image.

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "toolkit/toolkit.h"

namespace kivo::toolkit::detail {

// A drawing surface showing a copy of its backing image, with an optional sunken border; the
// program may give it a tooltip, a context menu and something to drag out of it.
class Canvas : public QWidget {
public:
    Canvas(ControlNumber number, QImage image, bool border, QWidget* parent);
    ~Canvas() override;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    QImage& Image() { return m_image; }
    const QImage& Image() const { return m_image; }
    DrawingTarget Target() const { return m_target; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    ControlNumber m_number;
    QImage m_image;
    bool m_border;
    DrawingTarget m_target;
    // Where the left button went down, while it is held and no drag has started from there.
    std::optional<QPoint> m_press;
};

// A white backing image of a canvas's inner size, at least 1 x 1; null when it cannot be made.
QImage NewCanvasImage(std::int32_t width, std::int32_t height, bool border);

// Forgets the open drawing; ToolkitStop calls it before the canvases go.
void EndAnyDrawing();

}  // namespace kivo::toolkit::detail
