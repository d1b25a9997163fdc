#pragma once

#include <functional>
#include <vector>

namespace eng {

class Log;

/// Work queued for the main thread (callbacks of platform services), run in posting order at step 2 of
/// the next frame. Work that throws is logged (owner "world") and ends only its own call.
class MainThreadQueue {
public:
    void Post(std::function<void()> work) { queue_.push_back(std::move(work)); }
    /// Runs what was posted before this call; work posted meanwhile waits for the next one.
    void Run(Log& log);
    /// Drops everything queued without running it.
    void Clear() { queue_.clear(); }

private:
    std::vector<std::function<void()>> queue_;
    std::vector<std::function<void()>> batch_;
};

} // namespace eng
