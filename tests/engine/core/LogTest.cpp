#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EscapeControls, ControlCharactersBecomeEscapesAndTheRestStays) {
    struct Case {
        std::string text;
        std::string escaped;
    };
    const Case cases[] = {
        {"Range", "Range"},
        {"", ""},
        {"a\nsniper: forged", "a\\nsniper: forged"},
        {"tab\there\r", "tab\\there\\r"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"del\x7f", "del\\x7f"},
        {"\xc2\x9b"
         "2J csi",
         "\\xc2\\x9b2J csi"},                             // U+009B, a terminal's CSI
        {"\xc2\x85next", "\\xc2\\x85next"},               // U+0085, next line
        {"caf\xc3\xa9 \xc2\xa0", "caf\xc3\xa9 \xc2\xa0"}, // é and a no-break space are text
        {"\xc2", "\xc2"},                                 // a cut sequence is kept as it is
        {"back\\slash", "back\\slash"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::EscapeControls(c.text), c.escaped) << c.escaped;
        EXPECT_EQ(eng::EscapeControls(c.escaped), c.escaped) << "escaping twice changes nothing: " << c.escaped;
    }
}

} // namespace
