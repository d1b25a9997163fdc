// The messages demo seen from outside: the mission panel and a floating label come up on their own, and a key
// switches the language of the localised title in the frame it goes down.
#include "tests/app/SniperRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MessagesTraceTest : public test::SniperRun {
protected:
    MessagesTraceTest() : SniperRun("messages-trace") {}
};

TEST_F(MessagesTraceTest, BothMessagesShowAndAKeySwitchesTheLocalisedTitle) {
    const std::string script = "{\"frame\":30,\"key\":\"R\",\"state\":\"down\"}\n"
                               "{\"frame\":31,\"key\":\"R\",\"state\":\"up\"}\n";
    const auto lines = Play("MessagesDemo", 40, script);
    ASSERT_EQ(exitCode, 0);
    const std::string panel = "Tavrin.Messages.SimpleMessageManager(singleton)/SimpleMessage";
    const std::vector<Json> steps = {
        {{"frame", 0}, {"kind", "text"}, {"object", "HUD/Title"}, {"text", "MESSAGES"}},
        {{"kind", "text"}, {"object", panel + "/Box/Text"}, {"text", "The zombie is after the girl. Stop it!"}},
        {{"kind", "animator"}, {"object", panel}, {"parameter", "Show"}, {"value", true}},
        {{"kind", "animator"}, {"object", panel}, {"parameter", "IsOpen"}, {"value", true}},
        {{"kind", "create"}, {"object", "Girl/FloatingMessage"}},
        {{"kind", "text"}, {"object", "Girl/FloatingMessage/Bubble/Text"}, {"text", "Help!"}},
        {{"frame", 30}, {"kind", "text"}, {"object", "HUD/Title"}, {"text", "СООБЩЕНИЯ"}},
    };
    int at = 0;
    for (const Json& step : steps) {
        const int found = Find(lines, step, at);
        ASSERT_GE(found, at) << "missing, or out of order: " << step.dump();
        at = found + 1;
    }
    const int shown = Find(lines, {{"kind", "text"}, {"object", panel + "/Box/Text"}});
    EXPECT_EQ(lines[static_cast<std::size_t>(shown)]["frame"], 13) << "after the 0.2 s wait";
}

} // namespace
