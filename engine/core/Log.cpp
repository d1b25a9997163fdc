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

void Log::Write(LogLevel level, std::string_view text) {
    if (echo_ && level != LogLevel::Info) {
        std::fprintf(stderr, "%s: %.*s\n", LogLevelName(level).data(), static_cast<int>(text.size()), text.data());
    }
    // A sink may add or remove sinks; iterate over a copy of the ids so the write in progress is not disturbed.
    if (sinks_.empty()) return;
    if (sinks_.size() == 1) {
        Sink sink = sinks_.front().sink;
        sink(level, text);
        return;
    }
    std::vector<Entry> snapshot = sinks_;
    for (auto& e : snapshot) e.sink(level, text);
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

LogCapture::LogCapture(Log& log) : log_(log), echo_(log.Echo()) {
    log_.SetEcho(false);
    id_ = log_.AddSink([this](LogLevel level, std::string_view text) { entries_.push_back({level, std::string(text)}); });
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
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

} // namespace eng
