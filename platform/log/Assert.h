// LH_ASSERT(cond, "message"): a check of the platform's own bookkeeping (slot indices, pool entries),
// compiled in debug builds (the sanitizer preset) and out where NDEBUG is set (release). Faults of
// content or of users are never asserted: they are logged or thrown.
#pragma once

#ifdef NDEBUG
// Not evaluated, but still compiled, so a name used only in a check is not reported unused.
#define LH_ASSERT(cond, message) static_cast<void>(sizeof(!(cond)))
#else
#include <cstdio>
#include <cstdlib>

namespace engine::detail {
[[noreturn]] inline void AssertFailed(const char* cond, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, message, cond);
    std::fflush(stderr);
    std::abort();
}
} // namespace engine::detail

#define LH_ASSERT(cond, message)                                                                                       \
    ((cond) ? static_cast<void>(0) : ::engine::detail::AssertFailed(#cond, message, __FILE__, __LINE__))
#endif
