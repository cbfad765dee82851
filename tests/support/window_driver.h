#pragma once

// Drives the real window the way a person does: mouse input goes through the window system to
// whatever lies under the pointer, keys go to the control that has the focus, and what a test
// checks is what the person would read or see.

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QString>
#include <QStyle>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <array>
#include <utility>
#include <vector>

#include "colour_chooser.h"
#include "controls.h"
#include "preset_list.h"
#include "qt_toolkit.h"
#include "slider_parts.h"
#include "toolkit.h"
#include "update_cycle.h"

namespace kivo::ui::testing {

// How often each control's handler ran, and the slider position each slider handler saw.
struct HandlerLog {
    std::array<int, PresetList + 1> runs{};
    std::vector<std::pair<ControlNumber, int>> slider_positions;

    int Total() const {
        int total = 0;
        for (int count : runs) {
            total += count;
        }
        return total;
    }
};

inline HandlerLog& Log() {
    static HandlerLog log;
    return log;
}

template <ControlNumber kNumber, toolkit::Handler kHandler>
void Counted() {
    ++Log().runs[static_cast<std::size_t>(kNumber)];
    if (kNumber == RedSlider || kNumber == GreenSlider || kNumber == BlueSlider) {
        Log().slider_positions.emplace_back(kNumber, toolkit::GetSliderPosition(kNumber));
    }
    kHandler();
}

// Puts a counting wrapper around each real handler, bound for the same events as the window.
inline void BindCountingHandlers() {
    toolkit::BindHandler(RedSlider, Counted<RedSlider, OnRedSlider>, toolkit::kAnyEvent);
    toolkit::BindHandler(GreenSlider, Counted<GreenSlider, OnGreenSlider>, toolkit::kAnyEvent);
    toolkit::BindHandler(BlueSlider, Counted<BlueSlider, OnBlueSlider>, toolkit::kAnyEvent);
    toolkit::BindHandler(RgbField, Counted<RgbField, OnRgbFieldChange>, toolkit::kChangeEvent);
    toolkit::BindHandler(Hex565Field, Counted<Hex565Field, OnHex565FieldChange>,
                         toolkit::kChangeEvent);
    toolkit::BindHandler(Hex888Field, Counted<Hex888Field, OnHex888FieldChange>,
                         toolkit::kChangeEvent);
    toolkit::BindHandler(PresetList, Counted<PresetList, presets::OnPresetChange>,
                         toolkit::kChangeEvent);
}

inline void ClearLog() {
    Log() = HandlerLog{};
}

inline QWidget* Widget(ControlNumber number) {
    return toolkit::WidgetOf(number);
}
inline QWidget* Window() {
    return Widget(MainWindow);
}
inline QLineEdit* Field(ControlNumber number) {
    return qobject_cast<QLineEdit*>(Widget(number));
}
inline QScrollBar* Slider(ControlNumber number) {
    return qobject_cast<QScrollBar*>(Widget(number));
}

inline QString Text(ControlNumber number) {
    return Field(number)->text();
}

// Starts the toolkit and opens the window as the program does, then waits until it is active.
inline bool StartWindow() {
    toolkit::ToolkitStart();
    if (!OpenMainWindow()) {
        return false;
    }
    ClearLog();
    return QTest::qWaitForWindowActive(Window());
}

inline void StopWindow() {
    toolkit::ToolkitStop();
}

// The point of `local` in `widget`, as the window system sees it in the top-level window.
inline QPoint InWindow(QWidget* widget, QPoint local) {
    return widget->mapTo(Window(), local);
}

inline void ClickAt(QWidget* widget, QPoint local) {
    QTest::mouseClick(Window()->windowHandle(), Qt::LeftButton, {}, InWindow(widget, local));
}

inline void ClickOn(ControlNumber number) {
    QWidget* widget = Widget(number);
    ClickAt(widget, widget->rect().center());
}

inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(Window()->windowHandle(), key, modifiers);
}

// Where a part of a slider (arrow, track, thumb) lies now; used to aim clicks, never asserted.
inline QRect SliderPart(ControlNumber number, QStyle::SubControl part) {
    return kivo::testing::SliderPartRect(Slider(number), part);
}

inline void ClickSliderPart(ControlNumber number, QStyle::SubControl part) {
    ClickAt(Slider(number), SliderPart(number, part).center());
}

// Types `text` one key at a time into whatever control has the focus.
inline void TypeText(const QString& text) {
    for (const QChar c : text) {
        QTest::keyClick(Window()->windowHandle(), c.toLatin1());
    }
}

// Clicks into the field, selects all of it and types `text` one key at a time; an empty text
// clears the field with Backspace.
inline void ReplaceByTyping(ControlNumber number, const QString& text) {
    ClickOn(number);
    QLineEdit* field = Field(number);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(field, text);
    }
}

inline void ReplaceByPasting(ControlNumber number, const QString& text) {
    ClickOn(number);
    QLineEdit* field = Field(number);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// Empty when every pixel of `area` has the colour, else where and what the first other one is.
inline QString FirstOtherPixel(const QImage& image, QRect area, QColor colour) {
    if (!image.rect().contains(area)) {
        return QStringLiteral("image %1 x %2 does not hold the area")
            .arg(image.width())
            .arg(image.height());
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.rgb() != colour.rgb()) {
                return QStringLiteral("(%1, %2) is %3, %4, %5")
                    .arg(x)
                    .arg(y)
                    .arg(pixel.red())
                    .arg(pixel.green())
                    .arg(pixel.blue());
            }
        }
    }
    return {};
}

// The swatch's backing image, whole.
inline QString SwatchImageDiffers(QColor colour) {
    const QImage* image = toolkit::CanvasImage(Swatch);
    if (image == nullptr) {
        return QStringLiteral("no backing image");
    }
    return FirstOtherPixel(*image, image->rect(), colour);
}

// The colour a person sees in the middle of the swatch.
inline QColor SwatchColour() {
    QWidget* swatch = Widget(Swatch);
    return swatch->grab().toImage().pixelColor(swatch->rect().center());
}

// What the swatch shows on screen inside its 2-pixel border.
inline QString SwatchScreenDiffers(QColor colour) {
    const QImage shown = Widget(Swatch)->grab().toImage();
    return FirstOtherPixel(shown, QRect(2, 2, kSwatchWidth - 4, kSwatchHeight - 4), colour);
}

}  // namespace kivo::ui::testing
