#include "app/LearnerScript.h"

#include "platform/input/KeyCode.h"

#include <charconv>

namespace lh::app {

namespace {

// The table drives Parse: minArgs decides whether a target is read at all and how many filled
// fields the line must end up with.
struct Verb {
    std::string_view name;
    ScriptAction action;
    int minArgs; // words after the verb; -1: the rest of the line is one text
};

constexpr Verb Verbs[] = {
    {"type", ScriptAction::Type, 2},   {"click", ScriptAction::Click, 1}, {"key", ScriptAction::Key, 1},
    {"walk", ScriptAction::Walk, 1},   {"use", ScriptAction::Use, 0},     {"drag", ScriptAction::Drag, 2},
    {"trace", ScriptAction::Trace, 1}, {"wait", ScriptAction::Wait, 1},   {"wait-for", ScriptAction::WaitFor, 1},
    {"hold", ScriptAction::Hold, 2},
};

// Cuts the first word off `rest` and leaves `rest` at the blank after it: "  key Return" gives
// "key" and leaves " Return". The word is a view into the caller's text, so that text must outlive
// it.
std::string_view NextWord(std::string_view& rest) {
    size_t start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    size_t end = rest.find_first_of(" \t");
    std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    return word;
}

// Carriage returns are stripped too, so a script with Windows line ends parses the same.
std::string Trimmed(std::string_view s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

} // namespace

ScriptParseResult LearnerScript::Parse(std::string_view text) {
    ScriptParseResult result;
    int lineNo = 0;
    // The lineNo test lets an empty text through the body once; it then leaves by the blank-line
    // branch with no commands and no error.
    for (std::string_view rest = text; !rest.empty() || lineNo == 0;) {
        ++lineNo;
        size_t nl = rest.find('\n');
        std::string line = Trimmed(rest.substr(0, nl));
        rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
        if (line.empty() || line[0] == '#') {
            if (rest.empty()) break;
            continue;
        }
        std::string_view words = line;
        std::string verb(NextWord(words));
        const Verb* known = nullptr;
        for (const Verb& v : Verbs)
            if (v.name == verb) known = &v;
        // Commands already read are dropped, so a caller gets the whole script or none of it.
        auto fail = [&](const std::string& why) {
            result.commands.clear();
            result.error = "line " + std::to_string(lineNo) + ": " + why + ": " + line;
            return result;
        };
        if (!known) return fail("unknown command '" + verb + "'");

        ScriptCommand cmd{known->action, lineNo, {}, {}, 0.f, line};
        std::string_view remaining = words;
        // For a verb without arguments the target stays empty, and a stray word remains in
        // `remaining` to be refused below.
        if (known->minArgs >= 1) cmd.target = std::string(NextWord(remaining));
        if (known->action == ScriptAction::Type) {
            cmd.argument = Trimmed(remaining); // the text may hold spaces
            remaining = {};
        } else if (known->action == ScriptAction::Drag || known->action == ScriptAction::Hold) {
            cmd.argument = std::string(NextWord(remaining));
        }
        // Counts filled fields, not words: "drag Apple" gives 1 where 2 are needed and fails, and
        // so does a type with no text.
        int given = (cmd.target.empty() ? 0 : 1) + (cmd.argument.empty() ? 0 : 1);
        if (given < known->minArgs)
            return fail("'" + verb + "' needs " + std::to_string(known->minArgs) + " argument(s)");
        // "click A B" takes A as its target and still holds B here.
        if (!Trimmed(remaining).empty()) return fail("too many arguments for '" + verb + "'");
        if ((known->action == ScriptAction::Key || known->action == ScriptAction::Hold) &&
            !engine::KeyCodeFromName(cmd.target))
            return fail("unknown key '" + cmd.target + "'");
        if (known->action == ScriptAction::Wait || known->action == ScriptAction::Hold) {
            const std::string& text = known->action == ScriptAction::Wait ? cmd.target : cmd.argument;
            float s = 0.f;
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), s);
            // The number must use up the whole word, so "1.5s" is refused. Writing the lower bound
            // as a negated comparison also refuses NaN, which from_chars can read.
            if (ec != std::errc() || p != text.data() + text.size() || !(s >= 0.f) || s > 3600.f)
                return fail("a " + verb + " takes seconds between 0 and 3600");
            cmd.seconds = s;
        }
        result.commands.push_back(std::move(cmd));
        if (rest.empty()) break;
    }
    return result;
}

std::string LearnerScript::Check(const std::vector<ScriptCommand>& commands,
                                 const std::vector<std::string>& placeholders,
                                 const std::function<bool(std::string_view)>& isMilestone, float maxWait) {
    if (commands.empty()) return "the script has no commands";
    std::map<std::string, std::string> values;
    // Only the names matter here: each stands in as its own value, because the filled text is
    // thrown away.
    for (const std::string& name : placeholders) values[name] = name;
    for (const ScriptCommand& c : commands) {
        auto fail = [&](const std::string& why) {
            return "line " + std::to_string(c.line) + ": " + why + ": " + c.source;
        };
        std::string error;
        if (c.action == ScriptAction::Type && !Fill(c.argument, values, error)) return fail(error);
        // Parse has already capped the seconds at 3600; this is the run's own limit.
        if ((c.action == ScriptAction::Wait || c.action == ScriptAction::Hold) && c.seconds > maxWait)
            return fail("a " + std::string(c.action == ScriptAction::Wait ? "wait" : "hold") + " may last at most " +
                        std::to_string(int(maxWait)) + " s, the time a command may take");
        if (c.action == ScriptAction::WaitFor && !isMilestone(c.target))
            return fail("no run shows the milestone '" + c.target + "'");
    }
    return {};
}

std::optional<std::string> LearnerScript::Fill(std::string_view text, const std::map<std::string, std::string>& values,
                                               std::string& error) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '{') {
            out += text[i++];
            continue;
        }
        size_t close = text.find('}', i);
        if (close == std::string_view::npos) {
            error = "an unclosed '{' in: " + std::string(text);
            return std::nullopt;
        }
        // The name is taken exactly as written between the braces, blanks included.
        std::string name(text.substr(i + 1, close - i - 1));
        auto it = values.find(name);
        if (it == values.end()) {
            error = "no value for {" + name + "}";
            return std::nullopt;
        }
        // The value is copied and not scanned again, so a password holding '{' comes out
        // unchanged.
        out += it->second;
        i = close + 1;
    }
    return out;
}

} // namespace lh::app
