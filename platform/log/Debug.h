// The engine log: every message, warning, error and exception goes through replaceable sinks,
// after the registered filters (which mask secrets) have rewritten it.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

struct LogEntry {
    LogType type;
    std::string message;
};

using LogSink = std::function<void(const LogEntry&)>;
using LogFilter = std::function<std::string(std::string)>;

class Debug {
public:
    // Not thread-safe: log from the main thread only.
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(const std::exception& e);
    // A null pointer logs nothing; an exception not derived from std::exception logs "unknown exception".
    static void LogException(std::exception_ptr e);
    // Sinks run on a copy of the list, so one may add or remove sinks; the change counts from the next
    // entry. A filter must not log.
    static void Write(LogType type, std::string_view message);

    // Sinks receive every entry after filtering. The default sink writes to standard error.
    // Sinks and filters outlive runtime resets: whoever adds one removes it.
    static int AddSink(LogSink sink);
    static void RemoveSink(int id);
    // The default sink too; UseDefaultSink puts it back (once, at the end of the list).
    static void ClearSinks();
    static void UseDefaultSink();

    // Filters rewrite the text before any sink sees it; they run in the order added.
    static int AddFilter(LogFilter filter);
    static void RemoveFilter(int id);
};

// Collects every entry while alive; tests read what was logged.
class LogCapture {
public:
    // Other sinks still receive every entry.
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    int Count(LogType type) const;
    bool Contains(std::string_view text) const;
    bool Contains(LogType type, std::string_view text) const;
    std::string All() const;
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    int sinkId_;
};

} // namespace engine
