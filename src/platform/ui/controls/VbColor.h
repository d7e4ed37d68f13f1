#pragma once
// Colours as the forms give them: &H00BBGGRR& (red in the lowest byte), or a
// system colour &H800000nn& (nn = the Windows colour index), mapped to this desktop's palette.
#include <QColor>
#include <cstdint>

namespace vbcolor {

QColor fromVb(std::uint32_t v);
std::uint32_t toVb(const QColor& c);

} // namespace vbcolor
