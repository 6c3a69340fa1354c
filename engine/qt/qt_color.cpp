/*
 * Turns the engine's colour values into QColor. clNone becomes fully transparent. System colours
 * are looked up in the application palette by their index. Any other value is split into red,
 * green and blue with the caller's alpha.
 */
#include "engine/qt/qt_color.h"

#include <QGuiApplication>
#include <QPalette>

namespace orvane::engine {
namespace {

// The desktop's display colour numbers and the palette entries that play their parts.
QColor SystemColor(unsigned index)
{
    // Without an application the default QPalette is used, so a lookup still returns a colour
    // before one exists.
    const QPalette palette = QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
    switch (index) {
    case 0x00: return palette.color(QPalette::Button);            // scroll bar
    case 0x01: return palette.color(QPalette::Window);            // desktop background
    // Several indices share an entry; the second of each pair takes the same palette colour as the
    // first.
    case 0x02: case 0x1B: return palette.color(QPalette::Highlight);  // active caption
    case 0x03: case 0x1C: return palette.color(QPalette::Inactive, QPalette::Highlight);
    case 0x04: case 0x1E: return palette.color(QPalette::Window);     // menu
    case 0x05: return palette.color(QPalette::Base);              // window
    case 0x06: return palette.color(QPalette::Shadow);            // window frame
    case 0x07: return palette.color(QPalette::WindowText);        // menu text
    case 0x08: return palette.color(QPalette::Text);              // window text
    case 0x09: return palette.color(QPalette::HighlightedText);   // caption text
    case 0x0A: case 0x0B: return palette.color(QPalette::Mid);    // borders
    case 0x0C: return palette.color(QPalette::Dark);              // application workspace
    case 0x0D: case 0x1D: return palette.color(QPalette::Highlight);
    case 0x0E: return palette.color(QPalette::HighlightedText);
    case 0x0F: return palette.color(QPalette::Button);            // button face
    case 0x10: return palette.color(QPalette::Dark);              // button shadow
    case 0x11: return palette.color(QPalette::Disabled, QPalette::Text);
    case 0x12: return palette.color(QPalette::ButtonText);
    case 0x13: return palette.color(QPalette::Inactive, QPalette::HighlightedText);
    case 0x14: return palette.color(QPalette::Light);             // button highlight
    case 0x15: return palette.color(QPalette::Shadow);            // 3D dark shadow
    case 0x16: return palette.color(QPalette::Midlight);          // 3D light
    case 0x17: return palette.color(QPalette::ToolTipText);
    case 0x18: return palette.color(QPalette::ToolTipBase);
    case 0x1A: return palette.color(QPalette::Link);              // hot light
    // Indices without a case, such as 0x19, fall back to window text.
    default: return palette.color(QPalette::WindowText);
    }
}

}  // namespace

QColor ToQColor(TColor color, int alpha)
{
    // Transparent black, whatever alpha is asked for.
    if (color == clNone)
        return QColor(0, 0, 0, 0);
    if (IsSystemColor(color)) {
        // The palette gives the RGB; the caller's alpha replaces the palette's own.
        QColor resolved = SystemColor(SystemColorIndex(color));
        resolved.setAlpha(alpha);
        return resolved;
    }
    // Any other value is read as packed red, green and blue channels.
    return QColor(RedOf(color), GreenOf(color), BlueOf(color), alpha);
}

}  // namespace orvane::engine
