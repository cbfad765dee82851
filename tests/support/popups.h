#pragma once

// Menus, tooltips and drops as a person meets them: a menu opened and read while its own loop
// runs, the tooltip Qt asks for once the pointer rests on a control, and a drop from another
// program as the window system delivers it.

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace kivo::testing {

// A menu's text as it reads: "&" marks the mnemonic's letter, "&&" stands for "&".
inline QString Read(const QString& text) {
    QString read;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text.at(at) == QLatin1Char('&') && at + 1 < text.size()) {
            ++at;
        }
        read += text.at(at);
    }
    return read;
}

// What the open menu shows, one line per entry: its text and, after " | ", what stands at its
// right; submenus are listed under their title, indented.
inline QStringList Shown(const QMenu* menu, const QString& indent = {}) {
    QStringList lines;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            lines << indent + QStringLiteral("---");
            continue;
        }
        const QStringList parts = action->text().split(QLatin1Char('\t'));
        QString line = indent + Read(parts.value(0));
        if (parts.size() > 1) {
            line += QStringLiteral(" | ") + Read(parts.value(1));
        }
        if (!action->isEnabled()) {
            line += QStringLiteral(" (disabled)");
        }
        lines << line;
        if (action->menu() != nullptr) {
            lines << Shown(action->menu(), indent + QStringLiteral("  "));
        }
    }
    return lines;
}

// The submenu of `menu` titled `title`, as it reads or with its mnemonic marked; nullptr when
// there is none.
inline QMenu* Submenu(const QMenu* menu, const QString& title) {
    for (const QAction* action : menu->actions()) {
        if (action->menu() != nullptr &&
            (action->text() == title || Read(action->text()) == title)) {
            return action->menu();
        }
    }
    return nullptr;
}

// Opens a menu with `open` and hands it to `act`, then closes it; false when no menu opened. A
// menu that runs a loop of its own is handed over from a timer inside that loop, and is gone
// once `open` returns; one that pops up is open by then.
template <class Open, class Act>
bool WithMenu(Open open, Act act) {
    bool opened = false;
    const auto take = [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            opened = true;
            act(menu);
            menu->close();
        }
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!opened) {
            take();
        }
    });
    poll.start(5);
    open();
    if (!opened) {
        take();
    }
    return opened;
}

// What Qt sends once the pointer has rested on the widget; the tooltip shows or hides at once.
inline void AskForTooltip(QWidget* widget) {
    const QPoint at = widget->rect().center();
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &help);
}

// The text a person reads in the tooltip, lines separated by '\n'; "" while none shows. Qt
// shows a tooltip's text as markup when Qt::mightBeRichText says it may be, as it stands
// otherwise.
inline QString ShownTooltip() {
    if (!QToolTip::isVisible()) {
        return {};
    }
    const QString text = QToolTip::text();
    if (!Qt::mightBeRichText(text)) {
        return text;
    }
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// Drags `data` in over the middle of the widget and drops it there, as the window system
// delivers a drop from another program: Qt offers it to the widget, then to its parents. True
// when the drop was taken.
inline bool DropOn(QWidget* target, const QMimeData* data) {
    const QPointF at = target->rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

}  // namespace kivo::testing
