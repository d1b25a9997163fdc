#pragma once

#include <functional>

namespace eng {

/// Process-wide state of the framework (singleton instances, shared flags) registers here how to put
/// itself back to its initial value. Every new World and the end of an application quit run all of them,
/// so each test starts from a clean process.
class StaticReset {
public:
    /// Registers a reset; meant for namespace-scope registrars, run during static initialisation.
    StaticReset(void (*reset)());
    /// Runs every registered reset, in registration order.
    static void RunAll();
};

} // namespace eng
