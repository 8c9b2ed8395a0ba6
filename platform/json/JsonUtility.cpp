/*
 * Supplies the non-template parts of reading records: the checks on a whole text before its fields
 * are read, the words accepted for non-finite numbers, and the error text for a failed read.
 */
#include "platform/json/JsonUtility.h"

namespace engine {

std::string JsonReadContext::Describe() const {
    std::string path;
    // Segments were pushed innermost first: ".Score", "[2]", ".Courses" become
    // ".Courses[2].Score", and the leading dot is then dropped.
    for (auto it = segments_.rbegin(); it != segments_.rend(); ++it) path += *it;
    if (!path.empty() && path.front() == '.') path.erase(0, 1);
    if (path.empty()) return "JSON value error: " + message_;
    return "JSON value error at " + path + ": " + message_;
}

namespace json_detail {

// The match is exact, case included; any other word leaves out unset.
bool ReadNonFinite(std::string_view s, double& out) {
    if (s == "NaN") out = std::numeric_limits<double>::quiet_NaN();
    else if (s == "Infinity") out = std::numeric_limits<double>::infinity();
    else if (s == "-Infinity") out = -std::numeric_limits<double>::infinity();
    else return false;
    return true;
}

bool Parse(std::string_view text, JsonDocument& doc, std::string& error) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        error = "JSON parse error: the text is empty";
        return false;
    }
    if (!doc.Parse(text, error)) return false;
    if (!doc.Root().IsObject()) {
        error = std::string("JSON must represent an object type, got ") + doc.Root().TypeName();
        return false;
    }
    return true;
}

} // namespace json_detail
} // namespace engine
