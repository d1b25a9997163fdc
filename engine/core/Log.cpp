/*
 * Delivers log lines to registered sinks and echoes warnings and errors to standard error. Only
 * the echoed copy is escaped; sinks receive the text as written. LogCapture is itself a sink that
 * stores lines and restores the previous echo setting when it ends.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace eng {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

std::string EscapeControls(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    auto hex = [](std::string& out, unsigned char c) {
        out += "\\x";
        out += HEX[c >> 4];
        out += HEX[c & 0xF];
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Zero stands in past the end, so a trailing 0xC2 matches no pair and is kept as it is.
        const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            // Byte 0x1B, for example, becomes the four characters \x1b.
            hex(out, c);
        } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
            // U+0080 to U+009F in UTF-8: terminals take some of these (CSI, NEL) as controls.
            hex(out, c);
            hex(out, next);
            // Skips the second byte, which has already been written as an escape.
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void Log::Write(LogLevel level, std::string_view text) {
    if (echo_ && level != LogLevel::Info) {
        const std::string line = EscapeControls(text);
        std::fprintf(stderr, "%s: %s\n", LogLevelName(level).data(), line.c_str());
    }
    // A sink may add or remove sinks; iterate over a copy of the ids so the write in progress is not disturbed.
    if (sinks_.empty()) return;
    if (sinks_.size() == 1) {
        // Copied because a sink that removes itself would otherwise destroy the callable while it
        // runs.
        Sink sink = sinks_.front().sink;
        sink(level, text);
        return;
    }
    // A sink added during this write first sees the next line, and one removed during it still
    // gets this one.
    std::vector<Entry> snapshot = sinks_;
    for (auto& e : snapshot)
        e.sink(level, text);
}

int Log::AddSink(Sink sink) {
    int id = nextId_++;
    sinks_.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    sinks_.erase(std::remove_if(sinks_.begin(), sinks_.end(), [id](const Entry& e) { return e.id == id; }),
                 sinks_.end());
}

// The echo setting is saved before it is turned off, so captures nested on one log restore it
// correctly when destroyed in reverse order.
LogCapture::LogCapture(Log& log) : log_(log), echo_(log.Echo()) {
    log_.SetEcho(false);
    // The sink holds this object's address, so the destructor must remove it before the entries go
    // away.
    id_ = log_.AddSink([this](LogLevel level, std::string_view text) {
        entries_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    log_.RemoveSink(id_);
    log_.SetEcho(echo_);
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.level == level && e.text.find(text) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

} // namespace eng
