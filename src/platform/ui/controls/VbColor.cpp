/*
 * Converts colour numbers to QColor and back. The top bit decides how a number is read: as a
 * palette index in the low byte, or as three channel bytes. toVb() writes only the channel form,
 * so a system colour comes back as the plain colour it had.
 */
#include "platform/ui/controls/VbColor.h"

#include <QApplication>
#include <QPalette>

namespace vbcolor {

QColor fromVb(std::uint32_t v)
{
    if (v & 0x80000000u) {
        const QPalette p = QApplication::palette();
        // Bits 8 to 30 play no part here, and an index not listed gets the window colour.
        switch (v & 0xFFu) {
        case 0x01:  // desktop
        case 0x0C:  // application workspace
            return p.color(QPalette::Dark);
        case 0x04:  // menu
        case 0x0F:  // button face
            return p.color(QPalette::Button);
        case 0x05:  // window
            return p.color(QPalette::Base);
        case 0x07:  // menu text
        case 0x08:  // window text
            return p.color(QPalette::WindowText);
        case 0x0D:  // highlight
            return p.color(QPalette::Highlight);
        case 0x0E:  // highlight text
            return p.color(QPalette::HighlightedText);
        case 0x10:  // button shadow
            return p.color(QPalette::Mid);
        case 0x11:  // grey text
            return p.color(QPalette::Disabled, QPalette::Text);
        case 0x12:  // button text
            return p.color(QPalette::ButtonText);
        case 0x14:  // button highlight
            return p.color(QPalette::Light);
        default:
            return p.color(QPalette::Window);
        }
    }
    // Red is lowest: 0x0000FF is pure red and 0xFF0000 pure blue.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

std::uint32_t toVb(const QColor& c)
{
    // Alpha is dropped.
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

} // namespace vbcolor
