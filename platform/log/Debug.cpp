/*
 * Holds the process-wide log state and carries each message through it. The Log functions all end
 * in Write, which runs the text through the filters in turn and then hands the finished entry to a
 * snapshot of the sinks. Adding a sink or filter returns an id, which is the handle for removing
 * it. LogCapture is itself a sink, registered for as long as the object lives.
 */
#include "platform/log/Debug.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct Registered {
    int id;
    LogSink sink;
};
struct RegisteredFilter {
    int id;
    LogFilter filter;
};

struct LogState {
    std::vector<Registered> sinks;
    std::vector<RegisteredFilter> filters;
    // Shared by sinks and filters and never stepped back, so a stale id cannot remove a later
    // entry.
    int nextId = 1;
    int defaultSink = 0;
};

const char* Label(LogType type) {
    switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
    }
    // Reached by a value cast to LogType from outside the enumerators.
    return "Log";
}

void DefaultSink(const LogEntry& e) { std::fprintf(stderr, "[%s] %s\n", Label(e.type), e.message.c_str()); }

LogState& State() {
    // outlives resets: sinks and filters belong to whoever added them (a test's capture, say)
    static LogState state = [] {
        LogState s;
        s.defaultSink = s.nextId++;
        s.sinks.push_back({s.defaultSink, DefaultSink});
        return s;
    }();
    return state;
}

} // namespace

void Debug::Write(LogType type, std::string_view message) {
    LogState& s = State();
    LogEntry entry{type, std::string(message)};
    // This walks the live list, not a copy, so a filter must not add or remove filters. An
    // exception thrown by a filter or sink leaves Write, and the sinks after it do not get the
    // entry.
    for (auto& f : s.filters) entry.message = f.filter(std::move(entry.message));
    auto sinks = s.sinks; // a sink may add or remove sinks
    for (auto& r : sinks) r.sink(entry);
}

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }
void Debug::LogException(const std::exception& e) { Write(LogType::Exception, e.what()); }

void Debug::LogException(std::exception_ptr e) {
    try {
        // Rethrowing is what lets the catch clauses see the stored exception's type.
        if (e) std::rethrow_exception(e);
    } catch (const std::exception& ex) { LogException(ex); } catch (...) {
        Write(LogType::Exception, "unknown exception");
    }
}

int Debug::AddSink(LogSink sink) {
    LogState& s = State();
    int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void Debug::RemoveSink(int id) {
    auto& v = State().sinks;
    std::erase_if(v, [id](const Registered& r) { return r.id == id; });
}

void Debug::ClearSinks() { State().sinks.clear(); }

void Debug::UseDefaultSink() {
    LogState& s = State();
    // Dropping the current default first keeps repeated calls from printing each entry twice;
    // after ClearSinks this finds nothing to remove.
    RemoveSink(s.defaultSink);
    s.defaultSink = s.nextId++;
    s.sinks.push_back({s.defaultSink, DefaultSink});
}

int Debug::AddFilter(LogFilter filter) {
    LogState& s = State();
    int id = s.nextId++;
    s.filters.push_back({id, std::move(filter)});
    return id;
}

void Debug::RemoveFilter(int id) {
    std::erase_if(State().filters, [id](const RegisteredFilter& r) { return r.id == id; });
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so the object must stay where it is and unregister
    // before it dies.
    sinkId_ = Debug::AddSink([this](const LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() { Debug::RemoveSink(sinkId_); }

int LogCapture::Count(LogType type) const {
    int n = 0;
    for (auto& e : entries_) n += e.type == type;
    return n;
}

// An empty text matches as soon as one entry exists.
bool LogCapture::Contains(std::string_view text) const {
    for (auto& e : entries_)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogType type, std::string_view text) const {
    for (auto& e : entries_)
        if (e.type == type && e.message.find(text) != std::string::npos) return true;
    return false;
}

std::string LogCapture::All() const {
    std::string out;
    for (auto& e : entries_) {
        out += Label(e.type);
        out += ": ";
        out += e.message;
        out += '\n';
    }
    return out;
}

} // namespace engine
