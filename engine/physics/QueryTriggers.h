#pragma once

namespace eng {

/// Whether a physics query finds trigger volumes.
enum class QueryTriggers {
    Collide, ///< triggers are found like any other collider
    Ignore,  ///< triggers are passed over
};

} // namespace eng
