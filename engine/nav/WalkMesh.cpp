/*
 * Turns triangles and links into a Detour navigation mesh and answers nearest-point and path
 * queries on it. Build runs the Recast stages from voxels to polygons and packs the result into
 * Detour tile data, while FromBaked takes the same kind of data out of baked bytes; both end in
 * Init, which hands the data to Detour and opens the query. A path request goes through
 * NearestPolygon for both ends, then FindCorridor for the polygons between them, then a pass that
 * pulls corners out of that corridor. The queries share one dtNavMeshQuery, one filter and a
 * scratch polygon list, which is why const methods still cannot run side by side.
 */
#include "engine/nav/WalkMesh.h"

#include "engine/nav/BakedFile.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <fmt/format.h>

#include <cmath>
#include <cstring>

namespace eng::nav {

namespace {

/// Every walkable polygon and link carries this flag; the query filter asks for it (a polygon without flags is
/// never walked).
constexpr unsigned short WALK_FLAG = 1;
/// Search nodes of the shared query: enough for a path across a level's mesh.
constexpr int QUERY_NODES = 4096;
/// Corners a path may have; a path with more ends at the last one that fits, Partial.
constexpr int MAX_CORNERS = 256;
/// Largest voxel grid built (cells along x times along z): about 64 MB of heightfield at most.
constexpr long long MAX_GRID_CELLS = 4096LL * 4096LL;
/// How far, across, `to` may lie from the end of the path for the path to count as reaching it.
constexpr float REACHED_TOLERANCE = 1e-3f;

/// Owns one Recast structure and frees it with its own function.
template <class T, void (*Free)(T*)> struct RcPtr {
    // Null when the allocation failed, so callers test `p` before using the operators, which do
    // not check. Copying is deleted because two owners would free the same structure twice.
    T* p;
    explicit RcPtr(T* value) : p(value) {}
    RcPtr(const RcPtr&) = delete;
    RcPtr& operator=(const RcPtr&) = delete;
    ~RcPtr() { Free(p); }
    T* operator->() const { return p; }
    T& operator*() const { return *p; }
};

// Relies on x, y and z lying next to each other without padding; the static_assert in Build guards
// the size this depends on.
const float* Ptr(const Vector3& v) {
    return &v.x;
}
float* Ptr(Vector3& v) {
    return &v.x;
}

// Leaves out y, so that a target floating above the mesh or sunk below it can still count as
// reached.
float HorizontalDistance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

// Defined here because the header only declares the Detour types, and freeing them needs their
// full declarations.
void WalkMesh::DetourDeleter::operator()(dtNavMesh* m) const {
    dtFreeNavMesh(m);
}

void WalkMesh::DetourDeleter::operator()(dtNavMeshQuery* q) const {
    dtFreeNavMeshQuery(q);
}

// Detour's filter passes a polygon that shares at least one bit with the include flags and none
// with the exclude flags. With nothing excluded, WALK_FLAG alone decides.
WalkMesh::WalkMesh() : filter_(std::make_unique<dtQueryFilter>()) {
    filter_->setIncludeFlags(WALK_FLAG);
    filter_->setExcludeFlags(0);
}

// Members go in reverse order of declaration, so the query is freed before the mesh it points
// into.
WalkMesh::~WalkMesh() = default;

// Takes over `data` whatever the outcome, so a caller must not touch or free it after the call. On
// false the object is only half set up and is to be dropped; the factories do this by returning
// null.
bool WalkMesh::Init(unsigned char* data, int size, std::string& error) {
    mesh_.reset(dtAllocNavMesh());
    query_.reset(dtAllocNavMeshQuery());
    if (!mesh_ || !query_) {
        dtFree(data);
        error = "out of memory";
        return false;
    }
    // With DT_TILE_FREE_DATA the mesh frees the block itself once init has succeeded.
    if (dtStatusFailed(mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data); // not taken when init fails
        error = "Detour refused the mesh data";
        return false;
    }
    // No dtFree on this failure: the mesh already owns the data and releases it with itself, and a
    // second free would corrupt the heap.
    if (dtStatusFailed(query_->init(mesh_.get(), QUERY_NODES))) {
        error = "out of memory";
        return false;
    }
    return true;
}

// Each stage reads what the one before it made, and every failure leaves through a null return
// with `error` set; the RcPtr owners free whatever was allocated by then.
std::shared_ptr<WalkMesh> WalkMesh::Build(const BuildInput& input, const BuildSettings& s, std::string& error) {
    if (std::string fault = s.Fault(); !fault.empty()) {
        error = std::move(fault);
        return nullptr;
    }
    if (input.Empty()) {
        error = "no static geometry to build from";
        return nullptr;
    }
    const auto vertexCount = static_cast<int>(input.vertices.size());
    const auto triangleCount = static_cast<int>(input.TriangleCount());
    const float* vertices = Ptr(input.vertices.front());
    static_assert(sizeof(Vector3) == 3 * sizeof(float), "vertices are read as packed float triples");

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Recast counts these in whole cells. Height and radius round up so the agent gets at least
    // the room it needs, and climb rounds down so it is not sent up a step too high. With 0.25 m
    // cells, a height of 1.8 gives 7.2 and so 8 cells, while a climb of 0.4 gives 1.6 and so 1
    // cell.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    // Also in cells: a border edge is split at about 12 m, which is 48 cells of 0.25 m.
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes are cell counts, so their real area changes with the cell size. At 0.25 m, 64
    // cells are 4 square metres and 400 cells are 25.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // Unlike the values above, the two detail settings are in world units, hence the
    // multiplication by the cell sizes.
    cfg.detailSampleDist = s.cellSize * 6.0f;
    cfg.detailSampleMaxError = s.cellHeight;
    rcCalcBounds(vertices, vertexCount, cfg.bmin, cfg.bmax);
    // The grid is aligned to whole cells from the origin, with a cell of margin on every side (flat or thin geometry
    // would otherwise make a grid without rows). Recast puts a surface at the top of its voxel, up to a cell above the
    // ground; lifting the grid by a hundredth of a cell puts ground lying on a cell boundary (floors at round heights)
    // at the boundary rather than a cell above it.
    for (int i = 0; i < 3; ++i) {
        const float step = i == 1 ? cfg.ch : cfg.cs;
        // With cells of 0.5, a range from 1.2 to 3.1 becomes 1.0 to 3.5 after rounding and 0.5 to
        // 4.0 with the margin. A flat floor at 0 gets -0.5 to 0.5.
        cfg.bmin[i] = std::floor(cfg.bmin[i] / step) * step - step;
        cfg.bmax[i] = std::ceil(cfg.bmax[i] / step) * step + step;
    }
    // With cells 0.25 high and ground at 1.0, the grid starts at 0.7525 and the ground falls in
    // the first voxel, whose top is 1.0025. Starting at 0.75 it would fall in the second voxel and
    // come out at 1.25.
    cfg.bmin[1] += 0.01f * cfg.ch;
    const double width = std::ceil((static_cast<double>(cfg.bmax[0]) - cfg.bmin[0]) / s.cellSize);
    const double depth = std::ceil((static_cast<double>(cfg.bmax[2]) - cfg.bmin[2]) / s.cellSize);
    // Checked in double before rcCalcGridSize turns the sizes into ints, which a huge span would
    // overflow. The negated comparison also refuses NaN. The limit is 16,777,216 cells, or 1024 by
    // 1024 m with cells of 0.25 m.
    if (!(width * depth <= static_cast<double>(MAX_GRID_CELLS))) {
        error = fmt::format("the geometry spans {} by {} m, too large for cells of {} m", cfg.bmax[0] - cfg.bmin[0],
                            cfg.bmax[2] - cfg.bmin[2], s.cellSize);
        return nullptr;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // False turns off Recast's logging and timers.
    rcContext ctx(false);
    RcPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid.p || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory";
        return nullptr;
    }
    // Starts as all unwalkable (0); the marking pass only writes the triangles whose slope is
    // within the limit.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, vertices, vertexCount, input.triangles.data(), triangleCount,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, vertices, vertexCount, input.triangles.data(), areas.data(), triangleCount, *solid,
                              cfg.walkableClimb)) {
        error = "out of memory";
        return nullptr;
    }
    // The order matters: the first filter can make low obstacles such as kerbs walkable, and the
    // next two only take walkability away, so they must also see what the first one added.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    // The calls in the condition run strictly left to right and stop at the first failure. Erosion
    // by the agent radius has to come before the regions, so that the polygons cover where the
    // agent's centre may be and path queries need no radius of their own.
    RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    RcPtr<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    RcPtr<rcPolyMesh, rcFreePolyMesh> polys(rcAllocPolyMesh());
    RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!chf.p || !contours.p || !polys.p || !detail.p ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
        !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys) ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        error = "Recast could not build the mesh (out of memory, or too many vertices for one mesh)";
        return nullptr;
    }
    // An empty mesh is a success to Recast, so it is caught here, where the reason can still be
    // told apart from Detour refusing the data.
    if (polys->npolys == 0) {
        error = "the geometry has no walkable surface for this agent";
        return nullptr;
    }
    // Recast leaves the flags for its caller to fill in. A polygon left at 0 would fail the filter
    // in every query.
    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? WALK_FLAG : 0;

    // Parallel arrays with one entry per link, except linkVerts, which has six floats per link:
    // link 2 starts at linkVerts[12] and ends at linkVerts[15]. A link's id is its index in
    // input.links.
    std::vector<float> linkVerts, linkRadii;
    std::vector<unsigned short> linkFlags;
    std::vector<unsigned char> linkAreas, linkDirs;
    std::vector<unsigned int> linkIds;
    for (std::size_t i = 0; i < input.links.size(); ++i) {
        const LinkInput& l = input.links[i];
        linkVerts.insert(linkVerts.end(), {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z});
        linkRadii.push_back(l.radius);
        linkFlags.push_back(WALK_FLAG);
        linkAreas.push_back(RC_WALKABLE_AREA);
        linkDirs.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        linkIds.push_back(static_cast<unsigned int>(i));
    }

    // Only borrows pointers into polys, detail and the link vectors, so all of them must outlive
    // the dtCreateNavMeshData call.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.offMeshConVerts = linkVerts.data();
    params.offMeshConRad = linkRadii.data();
    params.offMeshConFlags = linkFlags.data();
    params.offMeshConAreas = linkAreas.data();
    params.offMeshConDir = linkDirs.data();
    params.offMeshConUserID = linkIds.data();
    params.offMeshConCount = static_cast<int>(input.links.size());
    // Detour wants these in metres, so they come from the settings and not from the cell counts in
    // cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "Detour could not take the mesh (too many vertices for one mesh)";
        return nullptr;
    }
    // The constructor is private, so make_shared cannot reach it. A shared_ptr has to own the
    // object in any case, or weak_from_this in CalculatePath would give an empty reference.
    std::shared_ptr<WalkMesh> mesh(new WalkMesh());
    mesh->settings_ = s;
    mesh->inputHash_ = input.Hash(s);
    if (!mesh->Init(data, size, error)) return nullptr;
    return mesh;
}

// The decoded tile is only a view, so it is copied into a dtAlloc block: Detour keeps the block
// and later frees it with dtFree. The settings and hash come from the header, so baking the mesh
// again keeps them.
std::shared_ptr<WalkMesh> WalkMesh::FromBaked(std::string_view bytes, std::string& error) {
    BakedHeader header;
    std::string_view tile;
    if (!DecodeBaked(bytes, header, tile, error)) return nullptr;
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    if (!data) {
        error = "out of memory";
        return nullptr;
    }
    std::memcpy(data, tile.data(), tile.size());
    std::shared_ptr<WalkMesh> mesh(new WalkMesh());
    mesh->settings_ = header.settings;
    mesh->inputHash_ = header.inputHash;
    if (!mesh->Init(data, static_cast<int>(tile.size()), error)) return nullptr;
    return mesh;
}

// Init loads a single tile, so tile 0 holds the whole mesh.
std::string WalkMesh::Bake() const {
    const dtNavMesh& m = *mesh_;
    const dtMeshTile* tile = m.getTile(0);
    BakedHeader header;
    header.settings = settings_;
    header.inputHash = inputHash_;
    return EncodeBaked(
        header, std::string_view(reinterpret_cast<const char*>(tile->data), static_cast<std::size_t>(tile->dataSize)));
}

// Detour stores each link as a polygon as well, so 120 polygons with 5 links give 115.
int WalkMesh::PolygonCount() const {
    const dtNavMesh& m = *mesh_;
    const dtMeshTile* tile = m.getTile(0);
    return tile->header ? tile->header->polyCount - tile->header->offMeshConCount : 0;
}

// A radius of 0.3 gives 0.6, which is raised to 1; a radius of 0.8 gives 1.6.
Vector3 WalkMesh::QueryExtents() const {
    const float across = settings_.agentRadius * 2.0f > 1.0f ? settings_.agentRadius * 2.0f : 1.0f;
    return {across, settings_.agentHeight, across};
}

// Finding nothing is a success with ref 0 in Detour, so both results are tested. `onMesh` is
// written only when a polygon is returned.
std::uint32_t WalkMesh::NearestPolygon(Vector3 point, Vector3& onMesh) const {
    if (!Finite(point)) return 0;
    const Vector3 extents = QueryExtents();
    dtPolyRef ref = 0;
    Vector3 nearest = point;
    if (dtStatusFailed(query_->findNearestPoly(Ptr(point), Ptr(extents), filter_.get(), &ref, Ptr(nearest))) ||
        ref == 0)
        return 0;
    onMesh = nearest;
    return ref;
}

std::optional<SampleHit> WalkMesh::SamplePosition(Vector3 point, float maxDistance) const {
    if (!Finite(point) || !(maxDistance >= 0.0f)) return std::nullopt;
    // The box around the point holds the sphere; a box of zero size would find nothing even on the mesh.
    const float reach = maxDistance > settings_.cellHeight ? maxDistance : settings_.cellHeight;
    // The cap keeps the box finite when the caller passes infinity to mean any distance.
    const float capped = reach < 1e6f ? reach : 1e6f;
    const Vector3 extents{capped, capped, capped};
    dtPolyRef ref = 0;
    Vector3 nearest = point;
    if (dtStatusFailed(query_->findNearestPoly(Ptr(point), Ptr(extents), filter_.get(), &ref, Ptr(nearest))) ||
        ref == 0)
        return std::nullopt;
    // The corners of the box lie outside the sphere: with maxDistance 2, a point 1.8 across and
    // 1.8 up is inside the box but about 2.55 away, and is refused here. With maxDistance 0 only a
    // point exactly on the mesh passes.
    const float distance = Vector3::Distance(point, nearest);
    if (!(distance <= maxDistance)) return std::nullopt;
    return SampleHit{nearest, distance};
}

// `end` is written only when the result is not Invalid, and `polygons` is left empty when it is.
PathStatus WalkMesh::FindCorridor(std::uint32_t startPolygon, Vector3 start, Vector3 to,
                                  std::vector<std::uint32_t>& polygons, Vector3& end) const {
    polygons.clear();
    Vector3 goal;
    const dtPolyRef goalPolygon = NearestPolygon(to, goal);
    if (startPolygon == 0 || goalPolygon == 0) return PathStatus::Invalid;
    // Grown to the limit so that findPath can write straight into it, then cut to the number of
    // polygons written.
    polygons.resize(MAX_PATH_POLYGONS);
    int count = 0;
    const dtStatus status = query_->findPath(startPolygon, goalPolygon, Ptr(start), Ptr(goal), filter_.get(),
                                             polygons.data(), &count, MAX_PATH_POLYGONS);
    polygons.resize(static_cast<std::size_t>(count > 0 ? count : 0));
    if (dtStatusFailed(status) || count == 0) {
        polygons.clear();
        return PathStatus::Invalid;
    }
    // When the goal cannot be reached, Detour still succeeds, with a corridor towards the nearest
    // polygon it found and the partial flag set. The path then ends at the point of that last
    // polygon closest to the goal.
    const bool reachedGoal = polygons.back() == goalPolygon && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    if (reachedGoal) {
        end = goal;
    } else if (dtStatusFailed(query_->closestPointOnPoly(polygons.back(), Ptr(goal), Ptr(end), nullptr))) {
        end = start;
    }
    // The goal polygon is the nearest one; the path reaches `to` only when `to` lies right over or under it.
    return reachedGoal && HorizontalDistance(goal, to) <= REACHED_TOLERANCE ? PathStatus::Complete
                                                                            : PathStatus::Partial;
}

// A start that is off the mesh needs no test here: FindCorridor answers Invalid for polygon 0
// before it searches from `start`.
PathStatus WalkMesh::CalculatePath(Vector3 from, Vector3 to, Path& path) const {
    path.Clear();
    Vector3 start;
    const dtPolyRef startPolygon = NearestPolygon(from, start);
    Vector3 end;
    PathStatus status = FindCorridor(startPolygon, start, to, scratchPolygons_, end);
    if (status == PathStatus::Invalid) return PathStatus::Invalid;

    // The corridor is a strip of polygons; findStraightPath pulls a line tight through it and
    // writes only the turning points, ends included.
    path.corners.resize(MAX_CORNERS);
    int count = 0;
    const dtStatus s = query_->findStraightPath(Ptr(start), Ptr(end), scratchPolygons_.data(),
                                                static_cast<int>(scratchPolygons_.size()), Ptr(path.corners.front()),
                                                nullptr, nullptr, &count, MAX_CORNERS);
    if (dtStatusFailed(s) || count == 0) {
        path.Clear();
        return PathStatus::Invalid;
    }
    path.corners.resize(static_cast<std::size_t>(count));
    // The corners written so far are still a valid beginning, so the path is kept but can no
    // longer be Complete.
    if (dtStatusDetail(s, DT_BUFFER_TOO_SMALL)) status = PathStatus::Partial;
    path.status = status;
    path.polygons = scratchPolygons_;
    // A weak reference, so a stored path does not keep a replaced mesh alive.
    path.mesh = weak_from_this();
    return status;
}

} // namespace eng::nav
