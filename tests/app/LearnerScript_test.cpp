// Reading the learner's script: every command, and the lines that must stop a run before it starts.
#include <gtest/gtest.h>

#include "app/LearnerScript.h"

using namespace lh::app;

namespace {

TEST(LearnerScript, ReadsEveryCommand) {
    auto r = LearnerScript::Parse(
        "# sign in\n"
        "type LoginField  ann smith@example.org \n"
        "\n"
        "click SubmitButton\r\n"
        "key Return\n"
        "walk Fountain\n"
        "use\n"
        "drag Apple Basket\n"
        "wait 1.5\n"
        "wait-for hub-ready");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.commands.size(), 8u);
    EXPECT_EQ(r.commands[0].action, ScriptAction::Type);
    EXPECT_EQ(r.commands[0].target, "LoginField");
    EXPECT_EQ(r.commands[0].argument, "ann smith@example.org");
    EXPECT_EQ(r.commands[0].line, 2);
    EXPECT_EQ(r.commands[1].target, "SubmitButton");
    EXPECT_EQ(r.commands[5].action, ScriptAction::Drag);
    EXPECT_EQ(r.commands[5].argument, "Basket");
    EXPECT_FLOAT_EQ(r.commands[6].seconds, 1.5f);
    EXPECT_EQ(r.commands[7].target, "hub-ready");
}

TEST(LearnerScript, ABrokenLineStopsTheWholeScript) {
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {"click A\njump B", "line 2: unknown command 'jump'"},
        {"type LoginField", "line 1: 'type' needs 2"},
        {"click", "needs 1"},
        {"click A B", "too many arguments"},
        {"use now", "too many arguments"},
        {"wait soon", "seconds"},
        {"wait -1", "seconds"},
        {"drag Apple", "needs 2"},
        {"key Hyperspace", "unknown key 'Hyperspace'"},
    };
    for (auto& c : cases) {
        auto r = LearnerScript::Parse(c.text);
        EXPECT_FALSE(r.ok()) << c.text;
        EXPECT_TRUE(r.commands.empty());
        EXPECT_NE(r.error.find(c.expect), std::string::npos) << r.error;
    }
}

TEST(LearnerScript, PlaceholdersAreFilledAndUnknownOnesRefused) {
    std::map<std::string, std::string> values{{"password", "s3cret"}, {"login", "ann"}};
    std::string error;
    EXPECT_EQ(LearnerScript::Fill("{login}:{password}", values, error), "ann:s3cret");
    EXPECT_EQ(LearnerScript::Fill("{nope}", values, error), std::nullopt);
    EXPECT_NE(error.find("{nope}"), std::string::npos);
    EXPECT_EQ(LearnerScript::Fill("{open", values, error), std::nullopt);
}

} // namespace
