/*
 * Turns a tag's stored colour index into a colour, parsing the matching hex text anew on each
 * call.
 */
#include "framework/variables/GlobalTags.h"

#include "framework/variables/HexColor.h"

namespace Tavrin::Variables {

eng::Color Tag::GetColor() const {
    if (color < 0 || static_cast<std::size_t>(color) >= COLOR_COUNT) return eng::Color::white;
    HexColor hex{std::string(COLOR_HEXS[static_cast<std::size_t>(color)])};
    return hex.GetColor();
}

} // namespace Tavrin::Variables
