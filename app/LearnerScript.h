// The learner's part in a headless run: a small script of what a person would do with mouse,
// touch and keys, one command per line.
//
//   # a comment
//   type LoginField ann@example.org      focus the named input field and type the rest of the line
//   click SubmitButton                   click the named button
//   key Return                           press and release a key (engine key names)
//   walk Fountain                        steer the player to the named object
//   use                                  use the object in front (the interact key)
//   drag Apple Basket                    drag the named item onto the named piece
//   trace Levels/Line/line-0-0           trace the named shape: press on its first waypoint, move
//                                        through the others (seen by the main camera), release
//   wait 1.5                             let game time pass (seconds)
//   wait-for hub-ready                   wait until the trace shows that milestone
//   hold up 1.5                          hold a key down for that much game time (seconds)
//
// `{name}` in an argument is replaced by a value the player supplies (the password, say), so
// secrets never need to be written into a script.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lh::app {

enum class ScriptAction { Type, Click, Key, Walk, Use, Drag, Trace, Wait, WaitFor, Hold };

struct ScriptCommand {
    ScriptAction action;
    int line = 0;
    std::string target;   // object name, key name or milestone
    std::string argument; // text to type, the drop target, or the seconds of a hold
    float seconds = 0.f;
    std::string source; // the line as written, for messages (placeholders not filled in)
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::string error; // empty when the whole script is good
    bool ok() const { return error.empty(); }
};

class LearnerScript {
public:
    // Nothing of a script with a broken line is run: the error names the line.
    static ScriptParseResult Parse(std::string_view text);
    // The whole script against what a run offers, before anything runs: an empty script, an
    // unknown placeholder, a wait longer than `maxWait` or a wait-for of a milestone that no run
    // shows is an error naming the line (empty when the script is good).
    static std::string Check(const std::vector<ScriptCommand>& commands, const std::vector<std::string>& placeholders,
                             const std::function<bool(std::string_view)>& isMilestone, float maxWait);
    // Fills `{name}` placeholders; an unknown name is an error (never typed as it stands).
    static std::optional<std::string> Fill(std::string_view text, const std::map<std::string, std::string>& values,
                                           std::string& error);
};

} // namespace lh::app
