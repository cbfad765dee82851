#include <QList>
#include <QStringList>
#include <QTest>
#include <array>

#include "window_driver.h"

using namespace kivo::ui;
using namespace kivo::ui::testing;

namespace {

// What the window shows after an edit. The edited field's own entry is not used: that field
// must keep exactly what the user typed.
struct Shown {
    const char* rgb;
    const char* hex888;
    const char* hex565;
    std::array<int, 3> sliders;
    std::array<const char*, 3> values;
    QColor swatch;
};

void AddColumns() {
    QTest::addColumn<ControlNumber>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("rgb");
    QTest::addColumn<QString>("hex888");
    QTest::addColumn<QString>("hex565");
    QTest::addColumn<QList<int>>("sliders");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QColor>("swatch");
}

void AddRow(const char* name, ControlNumber field, const char* typed, const Shown& shown) {
    const QString own = QString::fromUtf8(typed);
    QTest::newRow(name) << field << own << (field == RgbField ? own : shown.rgb)
                        << (field == Hex888Field ? own : shown.hex888)
                        << (field == Hex565Field ? own : shown.hex565)
                        << QList<int>{shown.sliders[0], shown.sliders[1], shown.sliders[2]}
                        << QStringList{shown.values[0], shown.values[1], shown.values[2]}
                        << shown.swatch;
}

constexpr const char* kOwn = nullptr;

// Each row: its name, the field, what the user types, then what the window shows (Shown).
// clang-format off
void AddRgbRows() {
    AddRow("rgb-spaces-around-commas", RgbField, "RGB( 10 ,20,30 )",
           {kOwn, "&H0A141E", "&H08A3", {10, 20, 30}, {"10 / 1", "20 / 5", "30 / 3"},
            {10, 20, 30}});
    AddRow("rgb-lower-case-no-spaces", RgbField, "rgb(1,2,3)",
           {kOwn, "&H010203", "&H0000", {1, 2, 3}, {"1 / 0", "2 / 0", "3 / 0"}, {1, 2, 3}});
    AddRow("rgb-decimal-point-ends-value", RgbField, "RGB( 1.5, 2, 3)",
           {kOwn, "&H010203", "&H0000", {1, 2, 3}, {"1 / 0", "2 / 0", "3 / 0"}, {1, 2, 3}});
    AddRow("rgb-empty-value-drops-out", RgbField, "RGB( 10, , 30)",
           {kOwn, "&H0A1E00", "&H08E0", {10, 30, 0}, {"10 / 1", "30 / 7", "0 / 0"}, {10, 30, 0}});
    AddRow("rgb-dollar-and-percent", RgbField, "RGB( $FF, %1010, 7)",
           {kOwn, "&HFF0A07", "&HF840", {255, 10, 7}, {"255 / 31", "10 / 2", "7 / 0"},
            {255, 10, 7}});
    AddRow("rgb-semicolons-do-not-separate", RgbField, "10;20;30",
           {kOwn, "&H0A0000", "&H0800", {10, 0, 0}, {"10 / 1", "0 / 0", "0 / 0"}, {10, 0, 0}});
    AddRow("rgb-cleared", RgbField, "",
           {kOwn, "&H000000", "&H0000", {0, 0, 0}, {"0 / 0", "0 / 0", "0 / 0"}, {0, 0, 0}});
    AddRow("rgb-out-of-range", RgbField, "RGB( 300, -5, 1000)",
           {kOwn, "&H12BFEE", "&H1285", {257, 0, 257}, {"300 / 37", "-5 / -1", "1000 / 125"},
            {44, 252, 231}});
    AddRow("rgb-red-300-green-minus-5", RgbField, "RGB( 300, -5, 0)",
           {kOwn, "&H12BFB0", "&H127E", {257, 0, 0}, {"300 / 37", "-5 / -1", "0 / 0"},
            {44, 252, 255}});
    AddRow("rgb-wraps-to-32-bits", RgbField, "RGB( 4294967295, 0, 0)",
           {kOwn, "&HFFFFFF", "&H0000", {0, 0, 0}, {"-1 / 0", "0 / 0", "0 / 0"}, {255, 255, 255}});
    AddRow("rgb-preset-form", RgbField, " RGB(176, 191, 26)",
           {kOwn, "&HB0BF1A", "&HB5E3", {176, 191, 26}, {"176 / 22", "191 / 47", "26 / 3"},
            {176, 191, 26}});
}

// Channels outside 0..255 spill into their neighbours' bits on the swatch.
void AddSwatchRows() {
    AddRow("swatch-red-256-spills-into-green", RgbField, "RGB( 256, 0, 0)",
           {kOwn, "&H100000", "&H1000", {256, 0, 0}, {"256 / 32", "0 / 0", "0 / 0"}, {0, 1, 0}});
    AddRow("swatch-red-minus-1-fills-all-bits", RgbField, "RGB( -1, 0, 0)",
           {kOwn, "&HFFFFFF", "&H0000", {0, 0, 0}, {"-1 / 0", "0 / 0", "0 / 0"}, {255, 255, 255}});
    AddRow("swatch-green-minus-1", RgbField, "RGB( 0, -1, 0)",
           {kOwn, "&HFFFFFF", "&H0000", {0, 0, 0}, {"0 / 0", "-1 / 0", "0 / 0"}, {0, 255, 255}});
    AddRow("swatch-blue-256-lands-in-ignored-bits", RgbField, "RGB( 0, 0, 256)",
           {kOwn, "&H000100", "&H0020", {0, 0, 256}, {"0 / 0", "0 / 0", "256 / 32"}, {0, 0, 0}});
    AddRow("swatch-red-300", RgbField, "RGB( 300, 0, 0)",
           {kOwn, "&H12C000", "&H1280", {257, 0, 0}, {"300 / 37", "0 / 0", "0 / 0"}, {44, 1, 0}});
    AddRow("swatch-white", RgbField, "RGB( 255, 255, 255)",
           {kOwn, "&HFFFFFF", "&HFFFF", {255, 255, 255}, {"255 / 31", "255 / 63", "255 / 31"},
            {255, 255, 255}});
}

void AddHex888Rows() {
    const Shown orange{"RGB( 255, 128, 0)", kOwn, "&HFC00", {255, 128, 0},
                       {"255 / 31", "128 / 32", "0 / 0"}, {255, 128, 0}};
    const Shown black{"RGB( 0, 0, 0)", kOwn, "&H0000", {0, 0, 0}, {"0 / 0", "0 / 0", "0 / 0"},
                      {0, 0, 0}};
    AddRow("888-ampersand-lower-case", Hex888Field, "&hff8000", orange);
    AddRow("888-hash", Hex888Field, "#FF8000", orange);
    AddRow("888-letters-alone", Hex888Field, "FF8000", orange);
    AddRow("888-0x", Hex888Field, "0x1f",
           {"RGB( 0, 0, 31)", kOwn, "&H0003", {0, 0, 31}, {"0 / 0", "0 / 0", "31 / 3"},
            {0, 0, 31}});
    AddRow("888-inner-h", Hex888Field, "12H34",
           {"RGB( 0, 18, 52)", kOwn, "&H0086", {0, 18, 52}, {"0 / 0", "18 / 4", "52 / 6"},
            {0, 18, 52}});
    AddRow("888-percent-with-indicator", Hex888Field, "%1A",
           {"RGB( 0, 0, 26)", kOwn, "&H0003", {0, 0, 26}, {"0 / 0", "0 / 0", "26 / 3"},
            {0, 0, 26}});
    AddRow("888-inner-space-ends-number", Hex888Field, "FF 80 00",
           {"RGB( 0, 0, 255)", kOwn, "&H001F", {0, 0, 255}, {"0 / 0", "0 / 0", "255 / 31"},
            {0, 0, 255}});
    AddRow("888-bits-above-24-ignored", Hex888Field, "&H1000000", black);
    AddRow("888-minus-in-hex-reads-0", Hex888Field, "-FF", black);
    AddRow("888-prefix-alone", Hex888Field, "&H", black);
    AddRow("888-digits-alone-are-decimal", Hex888Field, "123456",
           {"RGB( 1, 226, 64)", kOwn, "&H0708", {1, 226, 64}, {"1 / 0", "226 / 56", "64 / 8"},
            {1, 226, 64}});
    AddRow("888-binary", Hex888Field, "%101",
           {"RGB( 0, 0, 5)", kOwn, "&H0000", {0, 0, 5}, {"0 / 0", "0 / 0", "5 / 0"}, {0, 0, 5}});
    AddRow("888-decimal-minus-one", Hex888Field, "-1",
           {"RGB( 255, 255, 255)", kOwn, "&HFFFF", {255, 255, 255},
            {"255 / 31", "255 / 63", "255 / 31"}, {255, 255, 255}});
}

void AddHex565Rows() {
    AddRow("565-ampersand-lower-case", Hex565Field, "&hff",
           {"RGB( 0, 28, 248)", "&H001CF8", kOwn, {0, 28, 248}, {"0 / 0", "28 / 7", "248 / 31"},
            {0, 28, 248}});
    AddRow("565-red", Hex565Field, "&HF800",
           {"RGB( 248, 0, 0)", "&HF80000", kOwn, {248, 0, 0}, {"248 / 31", "0 / 0", "0 / 0"},
            {248, 0, 0}});
    AddRow("565-hash-green", Hex565Field, "#07E0",
           {"RGB( 0, 252, 0)", "&H00FC00", kOwn, {0, 252, 0}, {"0 / 0", "252 / 63", "0 / 0"},
            {0, 252, 0}});
    AddRow("565-low-bits-stay-zero", Hex565Field, "FFFF",
           {"RGB( 248, 252, 248)", "&HF8FCF8", kOwn, {248, 252, 248},
            {"248 / 31", "252 / 63", "248 / 31"}, {248, 252, 248}});
    AddRow("565-start-text-typed-back", Hex565Field, "&H7BEF",
           {"RGB( 120, 124, 120)", "&H787C78", kOwn, {120, 124, 120},
            {"120 / 15", "124 / 31", "120 / 15"}, {120, 124, 120}});
    AddRow("565-bits-above-16-ignored", Hex565Field, "&H10000",
           {"RGB( 0, 0, 0)", "&H000000", kOwn, {0, 0, 0}, {"0 / 0", "0 / 0", "0 / 0"}, {0, 0, 0}});
    AddRow("565-digits-alone-are-decimal", Hex565Field, "1234",
           {"RGB( 0, 152, 144)", "&H009890", kOwn, {0, 152, 144}, {"0 / 0", "152 / 38", "144 / 18"},
            {0, 152, 144}});
    AddRow("565-binary", Hex565Field, "%101",
           {"RGB( 0, 0, 40)", "&H000028", kOwn, {0, 0, 40}, {"0 / 0", "0 / 0", "40 / 5"},
            {0, 0, 40}});
}
// clang-format on

void AddAllRows() {
    AddColumns();
    AddRgbRows();
    AddSwatchRows();
    AddHex888Rows();
    AddHex565Rows();
}

}  // namespace

class FieldTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(StartWindow()); }
    void cleanup() { StopWindow(); }

    void typing_updatesEverythingButTheField_data() { AddAllRows(); }
    void typing_updatesEverythingButTheField();
    void pasting_updatesEverythingButTheField_data() { AddAllRows(); }
    void pasting_updatesEverythingButTheField();
    void typingInTheMiddle_keepsTheCaretAndTheText();
    void undo_isAChangeLikeAnyOther();

private:
    void CheckShown();
};

void FieldTest::typing_updatesEverythingButTheField() {
    QFETCH(ControlNumber, field);
    QFETCH(QString, typed);
    BindCountingHandlers();
    ReplaceByTyping(field, typed);
    // One run per key that changed the text; clearing is a single Backspace.
    const int keys = typed.isEmpty() ? 1 : static_cast<int>(typed.size());
    QCOMPARE(Log().runs[static_cast<std::size_t>(field)], keys);
    QCOMPARE(Log().Total(), keys);
    QCOMPARE(Field(field)->cursorPosition(), typed.size());
    CheckShown();
}

void FieldTest::pasting_updatesEverythingButTheField() {
    QFETCH(ControlNumber, field);
    BindCountingHandlers();
    QFETCH(QString, typed);
    ReplaceByPasting(field, typed);
    QCOMPARE(Log().runs[static_cast<std::size_t>(field)], 1);
    QCOMPARE(Log().Total(), 1);
    CheckShown();
}

void FieldTest::CheckShown() {
    QFETCH(QString, rgb);
    QFETCH(QString, hex888);
    QFETCH(QString, hex565);
    QFETCH(QList<int>, sliders);
    QFETCH(QStringList, values);
    QFETCH(QColor, swatch);
    QCOMPARE(Text(RgbField), rgb);
    QCOMPARE(Text(Hex888Field), hex888);
    QCOMPARE(Text(Hex565Field), hex565);
    const QList<int> positions{Slider(RedSlider)->value(), Slider(GreenSlider)->value(),
                               Slider(BlueSlider)->value()};
    QCOMPARE(positions, sliders);
    QCOMPARE((QStringList{Text(RedValue), Text(GreenValue), Text(BlueValue)}), values);
    const QString image = SwatchImageDiffers(swatch);
    QVERIFY2(image.isEmpty(), qPrintable(image));
    const QString screen = SwatchScreenDiffers(swatch);
    QVERIFY2(screen.isEmpty(), qPrintable(screen));
}

void FieldTest::typingInTheMiddle_keepsTheCaretAndTheText() {
    ClickOn(Hex888Field);
    QLineEdit* field = Field(Hex888Field);
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_Right);
    QTest::keyClick(field, Qt::Key_Right);
    QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClicks(field, QStringLiteral("0"));
    QCOMPARE(field->text(), QStringLiteral("&H07F7F"));
    QCOMPARE(field->cursorPosition(), 3);
    QCOMPARE(Text(RgbField), QStringLiteral("RGB( 0, 127, 127)"));
    QTest::keyClick(field, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(field, QStringLiteral("1"));
    QCOMPARE(field->text(), QStringLiteral("&H01"));
    QCOMPARE(Text(RgbField), QStringLiteral("RGB( 0, 0, 1)"));
    QCOMPARE(QApplication::focusWidget(), field);
}

void FieldTest::undo_isAChangeLikeAnyOther() {
    BindCountingHandlers();
    ReplaceByTyping(Hex565Field, QStringLiteral("&hff"));
    QCOMPARE(Text(RgbField), QStringLiteral("RGB( 0, 28, 248)"));
    ClearLog();
    QTest::keyClick(Field(Hex565Field), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Text(Hex565Field), QStringLiteral("&H7BEF"));
    QCOMPARE(Log().runs[Hex565Field], 1);
    QCOMPARE(Log().Total(), 1);
    QCOMPARE(Text(RgbField), QStringLiteral("RGB( 120, 124, 120)"));
    QCOMPARE(Text(GreenValue), QStringLiteral("124 / 31"));
    QCOMPARE(Slider(GreenSlider)->value(), 124);
}

QTEST_MAIN(FieldTest)
#include "tst_fields.moc"
