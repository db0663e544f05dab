/*
 * Sends a line to stderr, then to the open file, then to the added sinks in the order they were
 * added. The free functions and LogCapture share one state, created on first use. A LogCapture
 * adds itself as a sink when built and takes itself out when destroyed, storing lines in between
 * for its query methods to scan.
 */
#include "platform/log/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace verdant {

namespace {

// The log is the one process-wide facility of the engine: it must work before any runtime
// exists (a test of a single class, the start-up of the executables) and after it is gone.
struct LogState {
    std::vector<LogSink*> sinks;
    std::FILE* file = nullptr;
    // A count, not a flag, so that when quiet captures overlap, stderr stays silent until the last
    // of them is gone.
    int stderrMuted = 0;
    bool stderrEnabled = true;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelTag(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.stderrEnabled && s.stderrMuted == 0) {
        // A string_view need not end in a null, so the length is passed as the precision.
        std::fprintf(stderr, "%s%.*s\n", LevelTag(level), static_cast<int>(text.size()), text.data());
    }
    if (s.file) {
        std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm tm{};
        // Stamps are in UTC, so they do not depend on the machine's time zone.
        gmtime_r(&now, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
        std::fprintf(s.file, "%s %s%.*s\n", stamp, LevelTag(level), static_cast<int>(text.size()), text.data());
        // Flushed per line so that the text is already out of the stdio buffer if the program
        // aborts next, as AssertFailed does.
        std::fflush(s.file);
    }
    // Copy: a sink may remove itself (or another) while being written to.
    std::vector<LogSink*> sinks = s.sinks;
    // A sink added during this loop is not in the copy and first receives the next line.
    for (LogSink* sink : sinks) sink->Write(level, text);
}

void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

void AddSink(LogSink* sink) {
    if (sink) State().sinks.push_back(sink);
}

void RemoveSink(LogSink* sink) {
    auto& sinks = State().sinks;
    // Drops all entries equal to sink, so one removal undoes repeated adds.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

bool OpenFile(const std::string& path) {
    // The old file is closed first, so a failed open leaves no log file at all.
    CloseFile();
    State().file = std::fopen(path.c_str(), "a");
    return State().file != nullptr;
}

void CloseFile() {
    if (State().file) std::fclose(State().file);
    // Cleared so that a second CloseFile does nothing.
    State().file = nullptr;
}

void SetStderrEnabled(bool enabled) { State().stderrEnabled = enabled; }

}  // namespace Log

LogCapture::LogCapture(bool quiet) : quiet(quiet) {
    if (quiet) ++State().stderrMuted;
    Log::AddSink(this);
}

LogCapture::~LogCapture() {
    Log::RemoveSink(this);
    // Kept apart from stderrEnabled, so ending a capture does not undo SetStderrEnabled(false).
    if (quiet) --State().stderrMuted;
}

void LogCapture::Write(LogLevel level, std::string_view text) { lines.push_back({level, std::string(text)}); }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.level == level && l.text == text; });
}

bool LogCapture::ContainsFragment(LogLevel level, std::string_view fragment) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const Line& l) { return l.level == level && l.text.find(fragment) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.level == level; }));
}

}  // namespace verdant
