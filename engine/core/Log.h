#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Severity of a log line.
enum class LogLevel { Info, Warning, Error };

/// "info", "warning" or "error".
std::string_view LogLevelName(LogLevel level);

/// `text` made safe to print as (part of) one line on a terminal: control characters (C0, DEL and the C1 range
/// U+0080 to U+009F) become escapes ("\n", "\r", "\t", else "\xHH" per byte), so input quoted in a message can
/// neither start a line of its own nor drive the terminal. Everything else, invalid UTF-8 included, is kept.
std::string EscapeControls(std::string_view text);

/// One line written to a Log.
struct LogEntry {
    LogLevel level;
    std::string text;
};

/// The run's log. Lines go to every sink in the order the sinks were added; with echo on (the
/// default) warnings and errors are also written to standard error, through EscapeControls.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// Writes one line to every sink.
    void Write(LogLevel level, std::string_view text);
    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class... A> void Info(fmt::format_string<A...> f, A&&... a) {
        Info(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A> void Warning(fmt::format_string<A...> f, A&&... a) {
        Warning(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A> void Error(fmt::format_string<A...> f, A&&... a) {
        Error(fmt::format(f, std::forward<A>(a)...));
    }

    /// Adds a sink; the returned id removes it again.
    int AddSink(Sink sink);
    void RemoveSink(int id);

    /// Whether warnings and errors are also printed to standard error.
    void SetEcho(bool echo) { echo_ = echo; }
    bool Echo() const { return echo_; }

private:
    struct Entry {
        int id;
        Sink sink;
    };
    std::vector<Entry> sinks_;
    int nextId_ = 1;
    bool echo_ = true;
};

/// Records every line written to a Log while it lives, and silences the echo meanwhile. For tests.
class LogCapture {
public:
    explicit LogCapture(Log& log);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    /// True when a line of that level contains the text.
    bool Contains(LogLevel level, std::string_view text) const;
    /// How many lines of that level were written.
    int Count(LogLevel level) const;
    void Clear() { entries_.clear(); }

private:
    Log& log_;
    int id_;
    bool echo_;
    std::vector<LogEntry> entries_;
};

} // namespace eng
