// src/platform/log/Log.h
// Developer diagnostics at three levels. Lines are UTF-8 and reach every sink byte for byte:
// stderr always, a file in the profile folder when one is opened, and captures that tests install.
// The player never sees these lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace verdant {

/// Severity of a log line.
enum class LogLevel { Debug, Warning, Error };

/// Receives every log line; install with Log::AddSink.
class LogSink {
public:
    virtual ~LogSink() = default;
    /// Called once per line, with the text exactly as logged.
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

namespace Log {
/// A plain debug line.
void Debug(std::string_view text);
/// A warning line.
void Warning(std::string_view text);
/// An error line.
void Error(std::string_view text);
/// A line at the given level.
void Write(LogLevel level, std::string_view text);

/// Adds a sink; the caller keeps ownership and must remove it before destroying it.
void AddSink(LogSink* sink);
/// Removes a sink added earlier; unknown sinks are ignored.
void RemoveSink(LogSink* sink);
/// Starts appending lines to a file (created if missing); returns false if it cannot be opened.
bool OpenFile(const std::string& path);
/// Stops writing to the log file.
void CloseFile();
/// Turns the stderr copy on or off (tests that expect errors turn it off to keep their output readable).
void SetStderrEnabled(bool enabled);
}  // namespace Log

/// Collects log lines while it lives; tests assert on what was logged.
class LogCapture : public LogSink {
public:
    /// One captured line.
    struct Line {
        LogLevel level;
        std::string text;
    };

    /// Starts capturing; quiet also silences stderr while the capture lives.
    explicit LogCapture(bool quiet = false);
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view text) override;

    /// Every line captured so far, in order.
    const std::vector<Line>& Lines() const { return lines; }
    /// True when some line at this level equals text exactly.
    bool Contains(LogLevel level, std::string_view text) const;
    /// True when some line at this level contains fragment.
    bool ContainsFragment(LogLevel level, std::string_view fragment) const;
    /// Number of lines at this level.
    int Count(LogLevel level) const;
    /// Forgets the lines captured so far.
    void Clear() { lines.clear(); }

private:
    std::vector<Line> lines;
    bool quiet;
};

}  // namespace verdant
