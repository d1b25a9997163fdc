#pragma once

#include <stdexcept>
#include <string>

namespace Tavrin::Variables {

/// Something a variable operation needs is not there: the scene object or list component a list operation
/// names, the list a list property reads, or an empty slot among a component's declared variables.
class MissingReferenceError : public std::runtime_error {
public:
    explicit MissingReferenceError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace Tavrin::Variables
