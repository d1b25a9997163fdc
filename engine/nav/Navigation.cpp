/*
 * Keeps one World's walkable mesh and answers queries on it. The mesh is either set outright or
 * made by a stored source, which the first call of Mesh() runs and drops. Queries go through
 * Mesh(), so the first of them may pay for a whole build. The free functions look up the World's
 * navigation first and give the same empty answers when it has none.
 */
#include "engine/nav/Navigation.h"

#include "engine/core/World.h"
#include "engine/nav/WalkMesh.h"

namespace eng::nav {

Navigation::Navigation(World& world) : world_(world) {
    world_.SetService<Navigation>(this);
}

Navigation::~Navigation() {
    // Another Navigation may have taken the slot since; clearing it then would unregister that
    // one.
    if (world_.GetService<Navigation>() == this) world_.SetService<Navigation>(nullptr);
}

Navigation* Navigation::Of(const World& world) {
    return world.GetService<Navigation>();
}

void Navigation::SetMesh(std::shared_ptr<const WalkMesh> mesh) {
    source_ = nullptr;
    mesh_ = std::move(mesh);
}

void Navigation::SetSource(std::function<std::shared_ptr<const WalkMesh>()> source) {
    source_ = std::move(source);
    mesh_.reset();
}

const std::shared_ptr<const WalkMesh>& Navigation::Mesh() const {
    if (source_) {
        // Cleared first: a source that asks for the mesh while it builds finds none rather than recursing.
        auto source = std::move(source_);
        source_ = nullptr;
        // A null result stays as well: later calls return it without a retry, until SetSource or
        // SetMesh.
        mesh_ = source();
    }
    return mesh_;
}

std::optional<SampleHit> Navigation::SamplePosition(Vector3 point, float maxDistance) const {
    const auto& mesh = Mesh();
    return mesh ? mesh->SamplePosition(point, maxDistance) : std::nullopt;
}

PathStatus Navigation::CalculatePath(Vector3 from, Vector3 to, Path& path) const {
    const auto& mesh = Mesh();
    if (!mesh) {
        path.Clear();
        return PathStatus::Invalid;
    }
    return mesh->CalculatePath(from, to, path);
}

std::optional<SampleHit> SamplePosition(const World& world, Vector3 point, float maxDistance) {
    const Navigation* nav = Navigation::Of(world);
    return nav ? nav->SamplePosition(point, maxDistance) : std::nullopt;
}

PathStatus CalculatePath(const World& world, Vector3 from, Vector3 to, Path& path) {
    if (const Navigation* nav = Navigation::Of(world)) return nav->CalculatePath(from, to, path);
    path.Clear();
    return PathStatus::Invalid;
}

} // namespace eng::nav
