// Reading the learner's script: every command, and the lines that must stop a run before it starts.
#include <gtest/gtest.h>

#include "app/LearnerScript.h"

using namespace lh::app;

namespace {

TEST(LearnerScript, ReadsEveryCommand) {
    auto r = LearnerScript::Parse("# sign in\n"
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
    // The last argument of type takes the rest of the line, so the space inside the text survives
    // while the spaces around it are trimmed.
    EXPECT_EQ(r.commands[0].argument, "ann smith@example.org");
    EXPECT_EQ(r.commands[0].line, 2);
    // This line of the script ends in CR LF; a carriage return left on the name would make it
    // match no object.
    EXPECT_EQ(r.commands[1].target, "SubmitButton");
    EXPECT_EQ(r.commands[5].action, ScriptAction::Drag);
    EXPECT_EQ(r.commands[5].argument, "Basket");
    EXPECT_FLOAT_EQ(r.commands[6].seconds, 1.5f);
    EXPECT_EQ(r.commands[7].target, "hub-ready");

    // A hold puts its duration in the same seconds field as a wait, with the key's name as its
    // target.
    auto hold = LearnerScript::Parse("hold up 1.5");
    ASSERT_TRUE(hold.ok()) << hold.error;
    EXPECT_EQ(hold.commands[0].action, ScriptAction::Hold);
    EXPECT_EQ(hold.commands[0].target, "up");
    EXPECT_FLOAT_EQ(hold.commands[0].seconds, 1.5f);
}

// In the first case "click A" is good and only "jump B" is broken, yet no command may come back: a
// caller must never get the good start of a bad script. The other cases cover too few arguments,
// too many, a duration that is no number or is negative, and unknown keys.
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
        {"trace", "'trace' needs 1"},
        {"trace Levels/Line/line-0-0 twice", "too many arguments for 'trace'"},
        {"hold up", "'hold' needs 2"},
        {"hold Hyperspace 1", "unknown key 'Hyperspace'"},
        {"hold up soon", "a hold takes seconds"},
    };
    for (auto& c : cases) {
        auto r = LearnerScript::Parse(c.text);
        EXPECT_FALSE(r.ok()) << c.text;
        EXPECT_TRUE(r.commands.empty());
        // Only a part of the message is compared, so the wording around it may change without
        // breaking the table.
        EXPECT_NE(r.error.find(c.expect), std::string::npos) << r.error;
    }
}

// The slashes belong to the name: the whole path is one word and arrives unsplit as the target.
TEST(LearnerScript, ReadsATraceOfANamedShape) {
    auto r = LearnerScript::Parse("trace PathLevels/Ring/ring-0-0");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.commands.size(), 1u);
    EXPECT_EQ(r.commands[0].action, ScriptAction::Trace);
    EXPECT_EQ(r.commands[0].target, "PathLevels/Ring/ring-0-0");
}

// A script is checked whole against what a run offers before anything of it runs.
TEST(LearnerScript, TheWholeScriptIsCheckedBeforeTheRun) {
    // Check learns the milestones through this predicate, so the test decides which names exist:
    // "hub-ready" passes and the misspelt "hub-redy" does not.
    auto isMilestone = [](std::string_view m) { return m == "hub-ready" || m == "signed-in"; };
    struct Case {
        const char* text;
        const char* expect; // empty: the script is good
    } cases[] = {
        {"type LoginField {login}\nwait 120\nwait-for hub-ready", ""},
        {"# nothing but a comment\n\n", "the script has no commands"},
        {"", "the script has no commands"},
        {"wait 1\ntype PasswordField {pasword}", "line 2: no value for {pasword}: type PasswordField {pasword}"},
        {"type PasswordField {password", "line 1: an unclosed '{'"},
        {"wait 1\n\nwait 121", "line 3: a wait may last at most 120 s"},
        {"wait-for signed-in\nwait-for hub-redy", "line 2: no run shows the milestone 'hub-redy': wait-for hub-redy"},
    };
    for (const Case& c : cases) {
        auto parsed = LearnerScript::Parse(c.text);
        // Every case here must parse, the empty text included, so that the refusal can only come
        // from Check.
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        // The names are the placeholders a run can fill, and 120 s is the longest single wait. The
        // limit is inclusive: "wait 120" passes and "wait 121" is refused.
        std::string error = LearnerScript::Check(parsed.commands, {"login", "password"}, isMilestone, 120.f);
        // An empty expectation needs its own branch, because find("") succeeds at position 0 of
        // any string and would let every error through.
        if (std::string(c.expect).empty()) EXPECT_EQ(error, "") << c.text;
        else EXPECT_NE(error.find(c.expect), std::string::npos) << c.text << " gave: " << error;
    }
}

// Fill returns the finished text or nullopt, with the reason in error. Text between placeholders
// is kept, as the colon in "ann:s3cret" shows; an unknown name and a brace that never closes both
// fail.
TEST(LearnerScript, PlaceholdersAreFilledAndUnknownOnesRefused) {
    std::map<std::string, std::string> values{{"password", "s3cret"}, {"login", "ann"}};
    std::string error;
    EXPECT_EQ(LearnerScript::Fill("{login}:{password}", values, error), "ann:s3cret");
    EXPECT_EQ(LearnerScript::Fill("{nope}", values, error), std::nullopt);
    EXPECT_NE(error.find("{nope}"), std::string::npos);
    EXPECT_EQ(LearnerScript::Fill("{open", values, error), std::nullopt);
}

} // namespace
