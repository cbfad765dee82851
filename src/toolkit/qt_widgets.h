#pragma once

// The widgets behind the toolkit's windows and controls, and the shared state they report to.
// Private to the toolkit.

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit.h"

namespace kivo::toolkit::detail {

// The program's texts are bytes in UTF-8; Qt's are QStrings. Every crossing goes through these.
inline QString FromText(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string ToText(const QString& text) {
    return text.toUtf8().toStdString();
}

// True between ToolkitStart and ToolkitStop while a QApplication is there to run widgets.
bool IsStarted();

// Queues the event and runs its control's handler, unless the program is changing a control.
void Raise(EventKind kind, ControlNumber number, std::int32_t type);

// Held while the program itself changes a control: every event raised meanwhile is discarded.
class ProgramChange {
public:
    ProgramChange();
    ~ProgramChange();
    ProgramChange(const ProgramChange&) = delete;
    ProgramChange& operator=(const ProgramChange&) = delete;
};

// The window or control behind a number, nullptr when none.
QWidget* Find(ControlNumber number);

template <class W>
W* FindAs(ControlNumber number) {
    return dynamic_cast<W*>(Find(number));
}

// Keeps a window or control under its number; false when the number is already taken.
bool Register(ControlNumber number, QWidget* widget);
bool IsTaken(ControlNumber number);

// The style hints every slider and list is built with, the same on every platform style.
QStyle* ControlStyle();

class Window;

// The window that new controls belong to, nullptr when there is none.
Window* CurrentWindow();
void SetCurrentWindow(Window* window);

// The top-level window. A close request becomes the window's close event and leaves it open;
// Tab and Shift+Tab walk the tab stops in creation order.
class Window : public QWidget {
public:
    explicit Window(ControlNumber number);

    void AddTabStop(QWidget* control);

    // A decoration is shown as usual but hidden from screen readers.
    void AddDecoration(QWidget* control);
    bool IsDecoration(const QWidget* control) const;

    // Centres the outer frame on the screen, each side first capped at the screen's. The frame
    // may be known only once the window system has framed the window, so it is done again then.
    void CentreOnScreen();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void MoveToCentre();

    ControlNumber m_number;
    bool m_centre_when_framed = false;
    QSize m_centred_outer_size;
    std::vector<QPointer<QWidget>> m_tab_stops;
    std::vector<QPointer<QWidget>> m_decorations;
};

// A horizontal scroll bar raising one scroll event per notification, after the position has
// moved, and closing each mouse gesture with events that leave the position as it is.
class Slider : public QScrollBar {
public:
    Slider(ControlNumber number, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void RaiseScroll();

    ControlNumber m_number;
    bool m_in_gesture = false;
};

// A single-line field raising a change event after every change of its text by the user.
class TextField : public QLineEdit {
public:
    TextField(ControlNumber number, QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    ControlNumber m_number;
};

// A drawing surface showing a copy of its backing image, with an optional sunken border.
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
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    ControlNumber m_number;
    QImage m_image;
    bool m_border;
    DrawingTarget m_target;
};

// A non-editable drop-down list raising a change event on every pick, even of the current entry.
class DropDownList : public QComboBox {
public:
    DropDownList(ControlNumber number, QWidget* parent);

    void showPopup() override;

private:
    ControlNumber m_number;
    bool m_popup_ready = false;
};

// A white backing image of a canvas's inner size, at least 1 x 1; null when it cannot be made.
QImage NewCanvasImage(std::int32_t width, std::int32_t height, bool border);

// Forgets the open drawing; ToolkitStop calls it before the canvases go.
void EndAnyDrawing();

// What screen readers see of the window: its decorations left out, the canvas as an image.
// ToolkitStart installs it, ToolkitStop removes it.
void InstallAccessibility();
void RemoveAccessibility();

}  // namespace kivo::toolkit::detail
