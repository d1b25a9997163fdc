#pragma once

#include "engine/core/DateTime.h"

namespace eng {
struct Time;
}

namespace app {

/// The device's local date and time, read from the system when asked.
class SystemClock final : public eng::LocalClock {
public:
    eng::DateTime Now() const override;
};

/// A clock set to `start` when the run begins that goes on with the run's real time (the frame times a headless run
/// steps by), so runs of the same script tell the same dates: `--now`.
class RunClock final : public eng::LocalClock {
public:
    /// `time` (the World's clocks) must outlive the clock.
    RunClock(eng::DateTime start, const eng::Time& time) : start_(start), time_(time) {}
    eng::DateTime Now() const override;

private:
    eng::DateTime start_;
    const eng::Time& time_;
};

} // namespace app
