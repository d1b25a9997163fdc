/*
 * Runs one debug message action at each of its three levels and reads back what reached the
 * world's log. The action is reused: its public fields are set anew before each call.
 */
#include "framework/core/ActionDebugMessage.h"
#include "framework/core/RegisterCoreTypes.h"

#include "engine/core/Log.h"

#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

namespace {

using Tavrin::Core::ActionDebugMessage;

class ActionDebugMessageTest : public test::WorldFixture {};

TEST_F(ActionDebugMessageTest, WritesTheTextAtItsLevel) {
    struct Case {
        ActionDebugMessage::LogType type;
        eng::LogLevel level;
    };
    const Case cases[] = {{ActionDebugMessage::LogType::NORMAL, eng::LogLevel::Info},
                          {ActionDebugMessage::LogType::WARNING, eng::LogLevel::Warning},
                          {ActionDebugMessage::LogType::ERROR, eng::LogLevel::Error}};
    auto& action = W().CreateObject("o").AddComponent<ActionDebugMessage>();
    EXPECT_EQ(action.message, "debug message");
    Tavrin::Core::ActionArray actions{eng::Ref<Tavrin::Core::IAction>(&action)};
    for (const Case& c : cases) {
        // A new capture for each case, so that exactly one entry is expected every time.
        eng::LogCapture log(W().GetLog());
        action.logType = c.type;
        // The braces would be read as a placeholder if the text were passed on as a format string.
        action.message = "text {}";
        EXPECT_TRUE(action.InstantExecute(nullptr, actions, 0, {}));
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, c.level);
        EXPECT_EQ(log.Entries()[0].text, "text {}") << "the text as it is, never a format";
    }
}

} // namespace
