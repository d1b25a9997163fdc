/*
 * Gives a component a random identifier on creation, unless one is already stored.
 */
#include "framework/variables/GlobalID.h"

#include "engine/core/World.h"

namespace Tavrin::Variables {

std::string GlobalID::NewGuid(eng::Random& random, bool withHyphens) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    std::uint32_t bits = 0;
    for (int i = 0; i < 32; ++i) {
        // One 32-bit draw supplies eight digits, lowest nibble first, so a GUID takes four draws.
        if (i % 8 == 0) bits = random.NextUInt();
        std::uint32_t nibble = bits & 0xFu;
        bits >>= 4;
        if (i == 12) nibble = 4;                  // version 4: random
        // Keeps the two low bits and sets the top one, so the digit is 8, 9, a or b: 7 becomes b.
        if (i == 16) nibble = 8u | (nibble & 3u); // the RFC variant
        if (withHyphens && (i == 8 || i == 12 || i == 16 || i == 20)) out += '-';
        out += DIGITS[nibble];
    }
    return out;
}

void GlobalID::CreateGuid() {
    if (gid.empty()) gid = NewGuid(GetWorld().GetRandom());
}

void GlobalID::OnCreated() {
    CreateGuid();
}

void GlobalID::OnQuit() {
    exitingApplication = true;
}

} // namespace Tavrin::Variables
