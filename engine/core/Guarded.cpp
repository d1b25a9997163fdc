/*
 * Turns the exception being handled into one error line, rethrowing it locally to find out its
 * type.
 */
#include "engine/core/Guarded.h"

#include <exception>
#include <string>

namespace eng {

void LogCurrentException(Log& log, std::string_view where, std::string_view owner) {
    std::string message = "unknown exception";
    // Null when no exception is being handled; the default message then stays.
    if (const std::exception_ptr error = std::current_exception()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            message = e.what();
        } catch (...) {
        }
    }
    log.Error("Exception in {} of '{}': {}", where, owner, message);
}

} // namespace eng
