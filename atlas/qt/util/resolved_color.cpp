/*
 * Turns a display colour number into its plain RGB value through the Qt colour conversion; any
 * other colour passes through untouched.
 */
#include "atlas/qt/util/resolved_color.h"

#include "engine/qt/qt_color.h"

namespace orvane::atlas {

engine::TColor ResolveColor(engine::TColor color)
{
    if (!engine::IsSystemColor(color))
        return color;
    const QColor resolved = engine::ToQColor(color);
    return engine::MakeColor(static_cast<std::uint8_t>(resolved.red()), static_cast<std::uint8_t>(resolved.green()),
                             static_cast<std::uint8_t>(resolved.blue()));
}

}  // namespace orvane::atlas
