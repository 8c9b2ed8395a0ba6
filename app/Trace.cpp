/*
 * Keeps a run's milestones in one shared state and prints each as it arrives; Has and Count scan
 * the same list by exact name.
 */
#include "app/Trace.h"

#include "platform/runtime/ResetWithRuntime.h"
#include "platform/runtime/Time.h"

namespace lh::app {

namespace {
struct TraceState {
    std::vector<Trace::Line> lines;
    bool quiet = false;
    std::FILE* out = stdout;
};
TraceState& S() {
    static TraceState s;
    return s;
}
// The lines belong to one run; where they go and whether they are printed stay with the host.
const engine::ResetWithRuntime linesReset{[] { S().lines.clear(); }};
} // namespace

void Trace::Milestone(std::string_view milestone, std::string_view detail) {
    auto& s = S();
    // Recorded before the quiet test, so waiting for a milestone works even when nothing is
    // printed.
    s.lines.push_back({std::string(milestone), std::string(detail), engine::Time::frameCount()});
    if (s.quiet || !s.out) return;
    if (detail.empty()) std::fprintf(s.out, "%s\n", std::string(milestone).c_str());
    else std::fprintf(s.out, "%s: %s\n", std::string(milestone).c_str(), std::string(detail).c_str());
    // Flushed line by line, so whoever reads the output through a pipe sees each milestone as it
    // happens.
    std::fflush(s.out);
}

bool Trace::Has(std::string_view milestone) { return Count(milestone) > 0; }

int Trace::Count(std::string_view milestone) {
    int n = 0;
    for (auto& l : S().lines) n += l.milestone == milestone;
    return n;
}

const std::vector<Trace::Line>& Trace::Lines() { return S().lines; }
void Trace::SetQuiet(bool quiet) { S().quiet = quiet; }
void Trace::SetOutput(std::FILE* out) { S().out = out; }
void Trace::Clear() { S().lines.clear(); }

} // namespace lh::app
