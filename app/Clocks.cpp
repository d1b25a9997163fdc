/*
 * Tells the local date and time, either from the system or from a fixed start plus the run's
 * elapsed whole seconds.
 */
#include "app/Clocks.h"

#include "engine/core/Time.h"

#include <cmath>
#include <ctime>

namespace app {

eng::DateTime SystemClock::Now() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return {};
    // tm counts years from 1900 and months from 0; a leap second (60) becomes 59.
    eng::DateTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec > 59 ? 59 : local.tm_sec};
    return t.IsValid() ? t : eng::DateTime{};
}

eng::DateTime RunClock::Now() const {
    return start_.AddSeconds(static_cast<std::int64_t>(std::floor(time_.realTime)));
}

} // namespace app
