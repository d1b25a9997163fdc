#pragma once

#include "engine/math/Vector3.h"
#include "engine/nav/BuildInput.h"
#include "engine/nav/BuildSettings.h"
#include "engine/nav/Path.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace eng::nav {

/// A walkable mesh and the queries on it: polygons where an agent of the build's radius and height can stand,
/// joined where it can walk from one to the next, plus the links of the input. Built once (by Recast, from
/// triangles) or read from baked data, then never changed; shared by the navigation service, the cache and every
/// agent on it. Queries keep scratch state inside, so one mesh serves one thread (the main thread).
///
/// Points are matched to the mesh within QueryExtents(): a point farther from every polygon than that is "not near
/// the mesh".
class WalkMesh : public std::enable_shared_from_this<WalkMesh> {
public:
    ~WalkMesh();
    WalkMesh(const WalkMesh&) = delete;
    WalkMesh& operator=(const WalkMesh&) = delete;

    /// Builds with Recast. Null with the reason in `error` for settings with a fault, an input without triangles, a
    /// voxel grid too large for the area at this cell size, or geometry with no walkable surface.
    static std::shared_ptr<WalkMesh> Build(const BuildInput& input, const BuildSettings& settings, std::string& error);
    /// From baked data (what Bake() returns), checked through before use; null with the reason in `error`.
    static std::shared_ptr<WalkMesh> FromBaked(std::string_view bytes, std::string& error);
    /// The mesh as bytes for a baked file: a header of our own, then Detour's tile data (see BakedFile.h).
    std::string Bake() const;

    const BuildSettings& Settings() const { return settings_; }
    /// Hash of the input it was built from (BuildInput::Hash); kept in baked data.
    std::uint64_t InputHash() const { return inputHash_; }
    /// Walkable polygons (links not counted).
    int PolygonCount() const;
    /// Half size of the box around a point within which the mesh is looked for: twice the agent radius across
    /// (at least a metre), the agent height up and down.
    Vector3 QueryExtents() const;

    /// The point of the mesh nearest to `point` within `maxDistance` metres, or none (a negative or NaN distance, a
    /// point that is not finite, or nothing that close).
    std::optional<SampleHit> SamplePosition(Vector3 point, float maxDistance) const;
    /// A path from `from` to `to` into `path`; returns its status. Both ends are matched to the mesh first;
    /// Complete when the path reaches a polygon right below or above `to`, Partial when it ends on the mesh short of
    /// it (a `to` inside an obstacle, or cut off from the start), Invalid when an end is not near the mesh.
    PathStatus CalculatePath(Vector3 from, Vector3 to, Path& path) const;

    /// Engine use (NavAgent): Detour's mesh, a query over it and the filter every query here uses.
    dtNavMesh& DetourMesh() const { return *mesh_; }
    dtNavMeshQuery& Query() const { return *query_; }
    const dtQueryFilter& Filter() const { return *filter_; }
    /// Engine use: the polygon nearest to `point` within QueryExtents() (0 for none) and the point on it.
    std::uint32_t NearestPolygon(Vector3 point, Vector3& onMesh) const;
    /// Engine use: the polygons from `startPolygon` (holding `start`) towards `to`, and where on the last one the
    /// path ends; returns Complete, Partial or (nothing found) Invalid.
    PathStatus FindCorridor(std::uint32_t startPolygon, Vector3 start, Vector3 to, std::vector<std::uint32_t>& polygons,
                            Vector3& end) const;

    /// Polygons a corridor may hold: longer paths end Partial.
    static constexpr int MAX_PATH_POLYGONS = 1024;

private:
    WalkMesh();
    /// Takes Detour tile data (allocated with dtAlloc) into a mesh; frees it on failure.
    bool Init(unsigned char* data, int size, std::string& error);

    struct DetourDeleter {
        void operator()(dtNavMesh* m) const;
        void operator()(dtNavMeshQuery* q) const;
    };
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query_;
    std::unique_ptr<dtQueryFilter> filter_;
    BuildSettings settings_;
    std::uint64_t inputHash_ = 0;
    mutable std::vector<std::uint32_t> scratchPolygons_;
};

} // namespace eng::nav
