// The editable field's other ways in and out: input methods, a screen reader's reads and edits,
// the context menu, text dropped on it, and how it looks beside Qt's own line edit.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextCharFormat>
#include <cstdlib>

#include "support/toolkit_fixture.h"
#include "toolkit/menus.h"

using namespace kivo::toolkit;
using namespace kivo::toolkit::testing;

namespace {

constexpr ControlNumber kField = 18;

QString FieldText() {
    return QString::fromStdString(GetControlText(kField));
}

int g_changes = 0;
void CountChange() {
    ++g_changes;
}

QWidget* Field() {
    return WidgetOf(kField);
}

void SendInputMethod(const QString& preedit, const QString& commit, int replace_from = 0,
                     int replace_length = 0) {
    QList<QInputMethodEvent::Attribute> attributes;
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    attributes << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0,
                                               static_cast<int>(preedit.size()), underlined);
    QInputMethodEvent event(preedit, attributes);
    if (!commit.isEmpty() || replace_length > 0) {
        event.setCommitString(commit, replace_from, replace_length);
    }
    QApplication::sendEvent(Field(), &event);
}

std::vector<MenuEntry> ProgramEntries(ControlNumber) {
    return {MenuEntry{.text = "Copy as &H", .id = 7}};
}
std::int32_t g_chosen = 0;
void Choose(ControlNumber, std::int32_t id) {
    g_chosen = id;
}

QStringList Entries(const QMenu* menu) {
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            entries << QStringLiteral("---");
            continue;
        }
        const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
        entries << (action->isEnabled() ? text : text + QStringLiteral(" (off)"));
    }
    return entries;
}

QMenu* OpenMenu() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

}  // namespace

class LineEditorInputTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        QVERIFY(OpenTestWindow());
        QVERIFY(MakeTextField(kField, 10, 10, 200, 30, "ab", 0));
        BindHandler(kField, CountChange, kChangeEvent);
        g_changes = 0;
        ClickOn(kField);
        PressKey(Qt::Key_End);
    }
    void cleanup() {
        if (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr) {
            popup->close();
        }
        ToolkitStop();
    }

    void inputMethod_showsThePreeditAndInsertsTheCommit() {
        const QImage before = Field()->grab().toImage();
        SendInputMethod(QStringLiteral("ni"), {});
        QCOMPARE(FieldText(), QStringLiteral("ab"));
        QCOMPARE(g_changes, 0);
        QVERIFY(Field()->grab().toImage() != before);

        SendInputMethod({}, QString::fromUtf8("你"));
        QCOMPARE(FieldText(), QString::fromUtf8("ab你"));
        QCOMPARE(FieldCursorOf(kField), (FieldCursor{3, 3, 3}));
        QCOMPARE(g_changes, 1);
        QCOMPARE(Field()->inputMethodQuery(Qt::ImSurroundingText).toString(),
                 QString::fromUtf8("ab你"));
        QCOMPARE(Field()->inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);

        // A commit may replace what was before the caret.
        SendInputMethod({}, QStringLiteral("B"), -2, 1);
        QCOMPARE(FieldText(), QString::fromUtf8("aB你"));
        QCOMPARE(FieldCursorOf(kField), (FieldCursor{2, 2, 2}));
        QCOMPARE(g_changes, 2);
    }

    void inputMethod_seesABoundedWindowOfAHugeText() {
        const std::string huge(std::size_t{4} << 20, '5');
        SetControlText(kField, huge);
        PressKey(Qt::Key_End);
        const QString around = Field()->inputMethodQuery(Qt::ImSurroundingText).toString();
        QVERIFY(around.size() <= 2048);
        QCOMPARE(Field()->inputMethodQuery(Qt::ImCursorPosition).toInt(), around.size());
        SendInputMethod({}, QStringLiteral("6"));
        QCOMPARE(GetControlText(kField), huge + "6");
        QCOMPARE(FieldCursorOf(kField).caret, qsizetype{4} << 20 | 1);
    }

    // An input method may take away text well before the caret, out of sight: what is in sight
    // stays where it stands, the caret with it.
    void inputMethod_removalBeforeWhatIsInSight_leavesItInPlace() {
        const QString digits = QStringLiteral("0123456789").repeated(20);
        SetControlText(kField, digits.toStdString());
        for (int step = 0; step < 100; ++step) {
            PressKey(Qt::Key_Right);
        }
        const int caret_x = CaretX();
        QVERIFY(caret_x > Field()->width() / 2);

        SendInputMethod({}, {}, -60, 10);
        QCOMPARE(FieldText(), digits.left(40) + digits.mid(50));
        QCOMPARE(FieldCursorOf(kField), (FieldCursor{90, 90, 90}));
        // Within a pixel: the glyphs stand at fractions of one, and the text is laid out anew.
        QVERIFY2(std::abs(CaretX() - caret_x) <= 1,
                 qPrintable(QStringLiteral("caret at x %1, was %2").arg(CaretX()).arg(caret_x)));
    }

    void screenReader_readsAndEditsTheText() {
        SetControlText(kField, "RGB( 10, 20, 30)");
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(Field());
        QCOMPARE(field->role(), QAccessible::EditableText);
        QVERIFY(field->state().editable);
        QAccessibleTextInterface* text = field->textInterface();
        QCOMPARE(text->characterCount(), 16);
        QCOMPARE(text->text(5, 7), QStringLiteral("10"));
        int start = 0;
        int end = 0;
        QCOMPARE(text->textAtOffset(13, QAccessible::WordBoundary, &start, &end),
                 QStringLiteral("30"));
        QCOMPARE(start, 13);
        QCOMPARE(text->textAtOffset(3, QAccessible::LineBoundary, &start, &end),
                 QStringLiteral("RGB( 10, 20, 30)"));
        text->setSelection(0, 5, 7);
        QCOMPARE(FieldCursorOf(kField), (FieldCursor{7, 5, 7}));
        text->selection(0, &start, &end);
        QCOMPARE(start, 5);
        QCOMPARE(end, 7);

        field->editableTextInterface()->replaceText(5, 7, QStringLiteral("99"));
        QCOMPARE(FieldText(), QStringLiteral("RGB( 99, 20, 30)"));
        QCOMPARE(g_changes, 1);
        QCOMPARE(text->cursorPosition(), 7);
    }

    void contextMenu_offersTheStandardEntriesAndTheProgramsOwn() {
        SetContextMenu(kField, ProgramEntries, Choose);
        QTest::mousePress(TestWindowHandle(), Qt::RightButton, {},
                          InWindow(Field(), Field()->rect().center()));
        QMenu* menu = OpenMenu();
        QVERIFY(menu != nullptr);
        QCOMPARE(Entries(menu), (QStringList{"&Undo (off)", "&Redo (off)", "---", "Cu&t (off)",
                                             "&Copy (off)", "&Paste (off)", "Delete (off)", "---",
                                             "Select All", "---", "Copy as &&H"}));
        menu->actions().last()->trigger();
        QCOMPARE(g_chosen, 7);
        menu->close();

        TypeText(QStringLiteral("c"));
        PressKey(Qt::Key_Left, Qt::ShiftModifier);
        QGuiApplication::clipboard()->setText(QStringLiteral("xy"));
        PressKey(Qt::Key_F10, Qt::ShiftModifier);
        menu = OpenMenu();
        QVERIFY(menu != nullptr);
        QCOMPARE(Entries(menu).mid(0, 9),
                 (QStringList{"&Undo", "&Redo (off)", "---", "Cu&t", "&Copy", "&Paste", "Delete",
                              "---", "Select All"}));
        menu->actions().at(3)->trigger();
        QCOMPARE(FieldText(), QStringLiteral("ab"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("c"));
        QCOMPARE(g_changes, 2);
        menu->close();
    }

    // Unlike Qt's line edit, which deletes the selection then: nothing came to replace it.
    void pasteThatGetsNoText_leavesTheSelectionAsItWas() {
        PressKey(Qt::Key_Left, Qt::ShiftModifier);
        g_changes = 0;
        QGuiApplication::clipboard()->clear();
        PressKey(Qt::Key_V, Qt::ControlModifier);
        SetContextMenu(kField, ProgramEntries, Choose);
        PressKey(Qt::Key_F10, Qt::ShiftModifier);
        QMenu* menu = OpenMenu();
        QVERIFY(menu != nullptr);
        QCOMPARE(Entries(menu).at(5), QStringLiteral("&Paste (off)"));
        menu->close();
        QCOMPARE(FieldText(), QStringLiteral("ab"));
        QCOMPARE(FieldCursorOf(kField), (FieldCursor{1, 1, 2}));
        QCOMPARE(g_changes, 0);
    }

    void droppedText_goesInWhereItFalls() {
        QMimeData dropped;
        dropped.setText(QStringLiteral("xyz"));
        const QPoint start(1, Field()->height() / 2);
        QDragEnterEvent enter(start, Qt::CopyAction, &dropped, Qt::LeftButton, {});
        QApplication::sendEvent(Field(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(start, Qt::CopyAction, &dropped, Qt::LeftButton, {});
        QApplication::sendEvent(Field(), &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(FieldText(), QStringLiteral("xyzab"));
        QCOMPARE(g_changes, 1);
    }

    // The same short text in the same style and palette looks the same in both: control
    // characters shown as blanks, right-to-left text from the right, marks on their letters.
    void look_isALineEditsInEachPalette_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("focused");
        const QString rgb = QStringLiteral("RGB( 127, 127, 127)");
        QTest::newRow("light") << rgb << false << false;
        QTest::newRow("light-focused") << rgb << false << true;
        QTest::newRow("dark") << rgb << true << false;
        QTest::newRow("dark-focused") << rgb << true << true;
        QTest::newRow("control-characters")
            << QStringLiteral("a\tb\nc\x01\u2028d") << false << true;
        QTest::newRow("right-to-left")
            << QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd 12") << false << true;
        QTest::newRow("combining-marks")
            << QString::fromUtf8("ne\u0301e\u0308 \U0001F44D\U0001F3FD") << false << true;
    }
    void look_isALineEditsInEachPalette() {
        QFETCH(QString, text);
        QFETCH(bool, dark);
        QFETCH(bool, focused);
        auto* reference = new QLineEdit(WidgetOf(kWindow));
        reference->setGeometry(10, 50, 200, 30);
        reference->show();
        if (dark) {
            QPalette palette;
            palette.setColor(QPalette::Window, QColor(40, 40, 40));
            palette.setColor(QPalette::Base, QColor(20, 20, 20));
            palette.setColor(QPalette::Text, QColor(230, 230, 230));
            palette.setColor(QPalette::Highlight, QColor(80, 120, 200));
            palette.setColor(QPalette::HighlightedText, Qt::white);
            reference->setPalette(palette);
            Field()->setPalette(palette);
        }
        SetControlText(kField, text.toStdString());
        QCOMPARE(FieldText(), text);
        reference->setText(text);
        reference->setCursorPosition(0);
        QCOMPARE(Shot(reference, focused), Shot(Field(), focused));
    }

private:
    static int CaretX() {
        return Field()->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    }

    // The widget with the text's middle selected, with the focus or without.
    static QImage Shot(QWidget* widget, bool focused) {
        if (focused) {
            widget->setFocus();
            QTest::keyClick(widget, Qt::Key_Home);
            QTest::keyClick(widget, Qt::Key_Right);
            QTest::keyClick(widget, Qt::Key_Right, Qt::ShiftModifier);
            QTest::keyClick(widget, Qt::Key_Right, Qt::ShiftModifier);
        } else {
            WidgetOf(kWindow)->setFocus();
        }
        QCoreApplication::processEvents();
        return widget->grab().toImage();
    }
};

QTEST_MAIN(LineEditorInputTest)
#include "tst_line_editor_input.moc"
