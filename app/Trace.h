// The readable trace of a headless run: one line per milestone on standard output, kept so the
// learner script can wait for a milestone and the summary can report them.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace lh::app {

class Trace {
public:
    struct Line {
        std::string milestone;
        std::string detail;
        int frame;
    };

    static void Milestone(std::string_view milestone, std::string_view detail = {});
    static bool Has(std::string_view milestone);
    static int Count(std::string_view milestone);
    static const std::vector<Line>& Lines();
    static void SetQuiet(bool quiet);
    static void SetOutput(std::FILE* out);
    static void Clear();
};

} // namespace lh::app
