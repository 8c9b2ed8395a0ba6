// Steps the frame loop's input phase (finished web transfers) for tests, within a bounded wall time.
#pragma once

#include <chrono>
#include <functional>

namespace lh::test {

// Runs the input hooks every millisecond until `done` holds or `limit` passes; true if it held.
bool StepFramesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));
// Runs the input hooks every millisecond for `duration`.
void StepFramesFor(std::chrono::milliseconds duration);

} // namespace lh::test
