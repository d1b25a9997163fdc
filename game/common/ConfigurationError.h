#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace eng {
class Component;
} // namespace eng

/// A scene that lacks what the game's components rely on (a reference, a component, a declared variable, a
/// World service). The game has no fallback for these: the error ends the hook or call it happens in, and the
/// frame loop logs it once with the object's name.
class ConfigurationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Throws a ConfigurationError "TYPE on 'PATH': WHAT" for `component`.
[[noreturn]] void ThrowConfigurationError(const eng::Component& component, std::string_view type,
                                          std::string_view what);

/// `pointer`, or a ConfigurationError naming `what` when it is null.
template <class T>
T& Require(T* pointer, const eng::Component& component, std::string_view type, std::string_view what) {
    if (pointer == nullptr) ThrowConfigurationError(component, type, what);
    return *pointer;
}
