#pragma once

// The program's texts are bytes in UTF-8; Qt's are QStrings. Every crossing goes through these.

#include <QString>
#include <string>

namespace kivo::toolkit::detail {

inline QString FromText(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToText(const QString& text) {
    return text.toUtf8().toStdString();
}

}  // namespace kivo::toolkit::detail
