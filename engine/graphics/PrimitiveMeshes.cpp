/*
 * Generates the positions, normals and indices of the unit meshes. MakePrimitiveMesh wraps an
 * empty MeshData in a Builder and picks the Add functions for the requested mesh; these push
 * vertices and join the returned indices into triangles. Builder settles the winding from the
 * normals, so the Add functions may list corners in either direction.
 */
#include "engine/graphics/PrimitiveMeshes.h"

#include "engine/math/Mathf.h"

#include <cassert>
#include <cmath>

namespace eng {

namespace {

constexpr int SEGMENTS = 32; // around the y axis; sphere, hemisphere and tube share it so capsule seams meet
constexpr int RINGS = 16;    // pole to pole on the sphere

// Appends to a mesh it does not own, which must outlive it. Positions and normals grow together,
// so one index serves both.
class Builder {
public:
    explicit Builder(MeshData& mesh) : mesh_(mesh) {}

    std::uint32_t Vertex(Vector3 p, Vector3 n) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(n.Normalized());
        return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
    }

    /// Adds the triangle in the winding that faces its vertices' normals; drops degenerate ones (sphere poles).
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vector3 pa = mesh_.positions[a];
        // Its length is twice the triangle's area, so the limit on the squared length drops areas
        // below about 5e-8.
        const Vector3 cross = Vector3::Cross(mesh_.positions[b] - pa, mesh_.positions[c] - pa);
        if (cross.SqrMagnitude() < 1e-14f) return;
        const Vector3 n = mesh_.normals[a] + mesh_.normals[b] + mesh_.normals[c];
        // Swapping two corners reverses the cross product. The box's +x and -x faces use the same
        // axes, y and z, whose cross product is +x: the first keeps its order, the second is
        // swapped.
        if (Vector3::Dot(cross, n) < 0.0f) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }

    // The corners must follow one another round the edge, as the quad is split along the diagonal
    // from a to c.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

private:
    MeshData& mesh_;
};

void AddBox(Builder& b) {
    // Each face: its normal and two axes spanning it.
    const Vector3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    // Each face gets four vertices of its own, so normals are not shared across edges and stay
    // flat: 24 vertices and 36 indices in all.
    for (const auto& f : faces) {
        const Vector3 n = f[0];
        const Vector3 c = n * 0.5f;
        const Vector3 u = f[1] * 0.5f;
        const Vector3 v = f[2] * 0.5f;
        // The four Vertex calls may be evaluated in any order, so the vertex order is not fixed,
        // but each index still names its own corner.
        b.Quad(b.Vertex(c - u - v, n), b.Vertex(c + u - v, n), b.Vertex(c + u + v, n), b.Vertex(c - u + v, n));
    }
}

/// Latitude rings from `ringFrom` to `ringTo` of a sphere with RINGS rings (0 = north pole).
void AddSphereBand(Builder& b, int ringFrom, int ringTo) {
    const int columns = SEGMENTS + 1; // the seam is doubled so every ring closes on itself
    std::vector<std::uint32_t> ids;
    for (int ring = ringFrom; ring <= ringTo; ++ring) {
        // Ring 0 gives 0 degrees and y = 0.5, ring 8 gives 90 and the equator, ring 16 gives 180
        // and y = -0.5.
        const float theta = math::Deg2Rad(180.0f * static_cast<float>(ring) / RINGS);
        for (int s = 0; s < columns; ++s) {
            const float phi = math::Deg2Rad(360.0f * static_cast<float>(s) / SEGMENTS);
            const Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            ids.push_back(b.Vertex(n * 0.5f, n));
        }
    }
    for (int r = 0; r < ringTo - ringFrom; ++r)
        for (int s = 0; s < SEGMENTS; ++s) {
            // Rows are stored one after another, 33 vertices each, so at(1, 2) is ids[35]. Row 0
            // is ringFrom, not always the pole.
            const auto at = [&](int rr, int ss) { return ids[static_cast<std::size_t>(rr * columns + ss)]; };
            // Beside a pole two corners coincide, so one of the two triangles has no area and
            // Triangle drops it.
            b.Quad(at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
        }
}

void AddTube(Builder& b) {
    std::vector<std::uint32_t> bottom, top;
    // Runs to SEGMENTS inclusive: the last pair repeats the first position, so the wall closes
    // without wrapping the index.
    for (int s = 0; s <= SEGMENTS; ++s) {
        const float phi = math::Deg2Rad(360.0f * static_cast<float>(s) / SEGMENTS);
        const Vector3 n{std::cos(phi), 0.0f, std::sin(phi)};
        bottom.push_back(b.Vertex(n * 0.5f + Vector3{0, -0.5f, 0}, n));
        top.push_back(b.Vertex(n * 0.5f + Vector3{0, 0.5f, 0}, n));
    }
    for (int s = 0; s < SEGMENTS; ++s)
        b.Quad(bottom[s], bottom[s + 1], top[s + 1], top[s]);
}

// Faces up for a positive y and down otherwise. The rim has its own vertices because those of the
// tube carry sideways normals.
void AddDisc(Builder& b, float y) {
    const Vector3 n{0.0f, y > 0.0f ? 1.0f : -1.0f, 0.0f};
    const std::uint32_t centre = b.Vertex({0.0f, y, 0.0f}, n);
    std::vector<std::uint32_t> rim;
    for (int s = 0; s <= SEGMENTS; ++s) {
        const float phi = math::Deg2Rad(360.0f * static_cast<float>(s) / SEGMENTS);
        rim.push_back(b.Vertex({0.5f * std::cos(phi), y, 0.5f * std::sin(phi)}, n));
    }
    for (int s = 0; s < SEGMENTS; ++s)
        b.Triangle(centre, rim[s], rim[s + 1]);
}

} // namespace

MeshData MakePrimitiveMesh(PrimitiveMesh mesh) {
    MeshData data;
    Builder b(data);
    switch (mesh) {
    case PrimitiveMesh::Box:
        AddBox(b);
        break;
    case PrimitiveMesh::Sphere:
        AddSphereBand(b, 0, RINGS);
        break;
    case PrimitiveMesh::Hemisphere:
        // RINGS must stay even, so that half of it lands exactly on the equator.
        AddSphereBand(b, 0, RINGS / 2);
        break;
    case PrimitiveMesh::Tube:
        AddTube(b);
        break;
    case PrimitiveMesh::Cylinder:
        AddTube(b);
        AddDisc(b, 0.5f);
        AddDisc(b, -0.5f);
        break;
    case PrimitiveMesh::Plane: {
        const Vector3 n{0, 1, 0};
        b.Quad(b.Vertex({-0.5f, 0, -0.5f}, n), b.Vertex({0.5f, 0, -0.5f}, n), b.Vertex({0.5f, 0, 0.5f}, n),
               b.Vertex({-0.5f, 0, 0.5f}, n));
        break;
    }
    case PrimitiveMesh::Count:
        // With asserts compiled out, the caller gets an empty mesh.
        assert(false && "not a mesh");
        break;
    }
    return data;
}

} // namespace eng
