#pragma once

#include "engine/core/Log.h"

#include <string_view>
#include <type_traits>
#include <utility>

namespace eng {

/// Logs the exception in flight, whatever its type, as the one error line every guard of user code writes:
/// "Exception in {where} of '{owner}': {message}" (message: what() of a std::exception, else "unknown
/// exception"). Meant for catch blocks. `owner` is the object's name ("world" for code that belongs to no
/// object).
void LogCurrentException(Log& log, std::string_view where, std::string_view owner);

/// Runs user code `f` (a hook, a callback, a handler): an exception of any type escaping it is logged by
/// LogCurrentException and ends only this call. Returns false when `f` threw. `owner` is a name, or
/// anything with a Name() (a component, an object), which is then asked only after a throw, so that code
/// renaming or freeing its object cannot leave a stale name behind.
template <class Owner, class F> bool Guarded(Log& log, std::string_view where, const Owner& owner, F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        if constexpr (std::is_convertible_v<const Owner&, std::string_view>)
            LogCurrentException(log, where, owner);
        else
            LogCurrentException(log, where, owner.Name());
        return false;
    }
}

} // namespace eng
