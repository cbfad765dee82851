// Tooltips: the whole text of a control that cuts it off, or the program's, made when asked.

#include "toolkit/qt/tooltips.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QStringList>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <map>

#include "toolkit/qt/registry.h"
#include "toolkit/qt/text.h"
#include "toolkit/tooltips.h"

namespace kivo::toolkit {
namespace {

constexpr qsizetype kLineLength = 64;
constexpr qsizetype kWholeLength = 512;
constexpr qsizetype kHeadLength = 256;
constexpr qsizetype kTailLength = 128;

std::map<ControlNumber, TooltipText>& Tooltips() {
    static std::map<ControlNumber, TooltipText> tooltips;
    return tooltips;
}

// A cut between the two halves of a surrogate pair moves one place on.
qsizetype CutAt(const QString& text, qsizetype at) {
    return at > 0 && at < text.size() && text.at(at).isLowSurrogate() ? at + 1 : at;
}

void AppendLines(QStringList& lines, const QString& text, qsizetype start, qsizetype end) {
    while (start < end) {
        const qsizetype stop = std::min(CutAt(text, start + kLineLength), end);
        lines << text.mid(start, stop - start);
        start = stop;
    }
}

// A tooltip that starts with something like a tag is read as markup; this one never is: each
// line escaped, spaces kept, one paragraph.
QString AsMarkup(const QStringList& lines) {
    QStringList escaped;
    escaped.reserve(lines.size());
    for (const QString& line : lines) {
        escaped << line.toHtmlEscaped();
    }
    return QStringLiteral("<p style=\"white-space:pre\">") + escaped.join(QStringLiteral("<br>")) +
           QStringLiteral("</p>");
}

}  // namespace

namespace detail {

bool IsWiderThan(const QString& text, const QFontMetrics& metrics, int width) {
    if (text.size() > std::max(width, 0)) {
        return true;
    }
    return metrics.horizontalAdvance(text) > width;
}

QString WholeTextTip(const QString& text) {
    QStringList lines;
    if (text.size() <= kWholeLength) {
        AppendLines(lines, text, 0, text.size());
    } else {
        AppendLines(lines, text, 0, CutAt(text, kHeadLength));
        lines << QStringLiteral("…");
        AppendLines(lines, text, CutAt(text, text.size() - kTailLength), text.size());
    }
    return lines.join(QLatin1Char('\n'));
}

void ShowTooltip(ControlNumber number, QWidget* widget, const QHelpEvent* event,
                 const QString& cut_off) {
    QString tip;
    if (!cut_off.isNull()) {
        tip = WholeTextTip(cut_off);
    } else if (const auto found = Tooltips().find(number); found != Tooltips().end()) {
        tip = FromText(found->second(number));
    }
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(event->globalPos(), AsMarkup(tip.split(QLatin1Char('\n'))), widget);
}

void ForgetTooltips() {
    Tooltips().clear();
}

}  // namespace detail

void SetTooltip(ControlNumber number, TooltipText text) {
    if (detail::Find(number) == nullptr) {
        return;
    }
    if (text == nullptr) {
        Tooltips().erase(number);
        return;
    }
    Tooltips()[number] = text;
}

}  // namespace kivo::toolkit
