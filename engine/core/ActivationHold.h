#pragma once

namespace eng {

class World;

/// While one lives, new components and activation in its World run no hooks: loaders build a whole
/// hierarchy first, release the hold, then World::Activate each new root. Holds nest; each releases its
/// own on destruction, also when the build throws half-way.
class ActivationHold {
public:
    explicit ActivationHold(World& world);
    ~ActivationHold() { Release(); }
    ActivationHold(const ActivationHold&) = delete;
    ActivationHold& operator=(const ActivationHold&) = delete;

    /// Releases the hold before the end of the scope; later calls do nothing.
    void Release();

private:
    World* world_;
};

} // namespace eng
