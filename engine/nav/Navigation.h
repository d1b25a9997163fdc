#pragma once

#include "engine/math/Vector3.h"
#include "engine/nav/Path.h"

#include <functional>
#include <memory>
#include <optional>

namespace eng {
class World;
}

namespace eng::nav {

class WalkMesh;

/// The navigation of one World: the walkable mesh in use, found through Navigation::Of(world). Off by default: a
/// World has none until a scene's NavSettings (or a test) makes one, and every request without a mesh fails
/// cleanly (SamplePosition gives none, CalculatePath Invalid, agents stay where they are) so callers can walk
/// without it.
///
/// The mesh may be given at once (SetMesh) or by a source run on first need (SetSource): NavSettings builds the
/// scene's mesh when the scene has loaded, or earlier when something asks for it during the load.
class Navigation {
public:
    /// Registers as the World's navigation, in place of any other.
    explicit Navigation(World& world);
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;
    /// Unregisters, when it is still the registered one.
    ~Navigation();

    /// The World's navigation, or null when navigation is off.
    static Navigation* Of(const World& world);

    World& GetWorld() const { return world_; }

    /// Uses `mesh` (null: none); drops a pending source.
    void SetMesh(std::shared_ptr<const WalkMesh> mesh);
    /// Makes the mesh by `source` the first time it is needed (Mesh(), a query, an agent); drops the mesh in use.
    void SetSource(std::function<std::shared_ptr<const WalkMesh>()> source);
    /// The mesh in use (running a pending source first); null when there is none.
    const std::shared_ptr<const WalkMesh>& Mesh() const;
    bool HasMesh() const { return Mesh() != nullptr; }

    /// WalkMesh::SamplePosition on the mesh in use; none without a mesh.
    std::optional<SampleHit> SamplePosition(Vector3 point, float maxDistance) const;
    /// WalkMesh::CalculatePath on the mesh in use; without one, `path` is cleared and Invalid returned.
    PathStatus CalculatePath(Vector3 from, Vector3 to, Path& path) const;

private:
    World& world_;
    mutable std::shared_ptr<const WalkMesh> mesh_;
    mutable std::function<std::shared_ptr<const WalkMesh>()> source_;
};

/// Navigation::Of(world)'s SamplePosition, or none when navigation is off.
std::optional<SampleHit> SamplePosition(const World& world, Vector3 point, float maxDistance);
/// Navigation::Of(world)'s CalculatePath, or (navigation off) `path` cleared and Invalid.
PathStatus CalculatePath(const World& world, Vector3 from, Vector3 to, Path& path);

} // namespace eng::nav
