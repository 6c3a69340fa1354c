#pragma once

// Text crossing between the program's UTF-8 strings and Qt's strings.

#include <QString>

#include <string>
#include <string_view>

namespace orvane::atlas {

inline QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToUtf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace orvane::atlas
