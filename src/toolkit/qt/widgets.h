#pragma once

// The widgets behind the toolkit's window and its controls that raise events. Private to the
// toolkit.

#include <QAbstractListModel>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/qt/line_editor.h"
#include "toolkit/toolkit.h"

namespace kivo::toolkit::detail {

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

    // Once shown: on Wayland, lets a maximise that Qt's own title bar asks for come and go
    // without the window system ending the connection. The window keeps its size.
    void KeepFixedSizeOnWayland();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    // Drops the program takes, anywhere a control does not take them itself.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void MoveToCentre();

    ControlNumber m_number;
    bool m_centre_when_framed = false;
    QSize m_centred_outer_size;
    QSize m_fixed_size;
    bool m_size_freed = false;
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

// An editable field: any text, however long, raising a change event after every change of its
// text by the user and showing the program's entries in its context menu.
class EditableField : public LineEditor {
public:
    EditableField(ControlNumber number, QWidget* parent);

    // The whole text while the field cuts it off, null while all of it shows.
    QString CutOffText();

protected:
    bool event(QEvent* event) override;
    void UserChanged() override;
    void ExtendMenu(QMenu* menu) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    ControlNumber m_number;
};

// A read-only field (a value box): its text can be selected and copied, never edited.
class TextField : public QLineEdit {
public:
    TextField(ControlNumber number, QWidget* parent);

    // The whole text while the field cuts it off, null while all of it shows.
    QString CutOffText() const;

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    ControlNumber m_number;
};

// A non-editable drop-down list raising a change event on every pick, even of the current entry.
// The entries of a drop-down list, kept as the UTF-8 bytes they came in, one after the other:
// about a tenth of what Qt's item model keeps for each, and a QString only when Qt asks.
class EntryModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void Append(const std::string& entry);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::string m_bytes;
    std::vector<std::size_t> m_ends;
};

class DropDownList : public QComboBox {
public:
    DropDownList(ControlNumber number, QWidget* parent);

    // Adds the entry last, leaving the current entry as it was.
    void AppendEntry(const std::string& entry);

    void showPopup() override;

    // The current entry's text while the closed list cuts it off, null while all of it shows.
    QString CutOffText() const;

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    ControlNumber m_number;
    EntryModel* m_entries;
    bool m_styling = false;
    bool m_popup_ready = false;
};

}  // namespace kivo::toolkit::detail
