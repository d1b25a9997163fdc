#pragma once

#include <stdexcept>
#include <string>

namespace Tavrin::Variables {

/// A value of the wrong kind for where it was used: unboxing as another kind, or writing a variable with a
/// value its type refuses.
class TypeError : public std::runtime_error {
public:
    explicit TypeError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace Tavrin::Variables
