/*
 * Collects the triangles and links a mesh is built from, and gives them an identity. Hash and
 * SameAs both go by the bits of the floats, so equal inputs hash equally under the same settings;
 * SameAs settles the case of two different inputs sharing a hash.
 */
#include "engine/nav/BuildInput.h"

#include <bit>
#include <utility>

namespace eng::nav {

namespace {

class Fnv1a {
public:
    // The state carries on from call to call, so how the data is split leaves no trace. Hash
    // therefore feeds in the element counts to mark where each list ends.
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= p[i];
            hash_ *= 0x100000001b3ull;
        }
    }
    void Float(float f) {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
        Bytes(&bits, sizeof bits);
    }
    void Vec(Vector3 v) {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
    // Widened to 64 bits so that the hash does not depend on the size of std::size_t.
    void Count(std::size_t n) {
        const std::uint64_t v = n;
        Bytes(&v, sizeof v);
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// Unlike ==, this tells 0.0 from -0.0 and finds a NaN equal to itself, as the hash does.
bool Same(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool Same(Vector3 a, Vector3 b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z);
}

} // namespace

void BuildInput::AddTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
    // Swapping two corners reverses the normal. For a = (0,0,0), b = (1,0,0), c = (0,0,1) the
    // cross product is (0,-1,0); with `outward` up the dot product is -1, so b and c change
    // places. At exactly 0 the order is kept.
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), outward) < 0.0f) std::swap(b, c);
    const auto base = static_cast<std::int32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    triangles.push_back(base);
    triangles.push_back(base + 1);
    triangles.push_back(base + 2);
}

std::uint64_t BuildInput::Hash(const BuildSettings& settings) const {
    Fnv1a h;
    for (float f : {settings.agentRadius, settings.agentHeight, settings.maxClimb, settings.maxSlope, settings.cellSize,
                    settings.cellHeight})
        h.Float(f);
    h.Count(vertices.size());
    for (Vector3 v : vertices)
        h.Vec(v);
    h.Count(triangles.size());
    h.Bytes(triangles.data(), triangles.size() * sizeof(std::int32_t));
    h.Count(links.size());
    for (const LinkInput& l : links) {
        h.Vec(l.start);
        h.Vec(l.end);
        h.Float(l.radius);
        // Links go in field by field, as padding bytes in LinkInput would make the hash
        // unpredictable.
        h.Bytes(&l.bidirectional, 1);
    }
    return h.Value();
}

bool BuildInput::SameAs(const BuildInput& other) const {
    // Equal sizes are settled first, so the loops below can index `other` freely.
    if (vertices.size() != other.vertices.size() || triangles != other.triangles || links.size() != other.links.size())
        return false;
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (!Same(vertices[i], other.vertices[i])) return false;
    for (std::size_t i = 0; i < links.size(); ++i) {
        const LinkInput &a = links[i], &b = other.links[i];
        if (!Same(a.start, b.start) || !Same(a.end, b.end) || !Same(a.radius, b.radius) ||
            a.bidirectional != b.bidirectional)
            return false;
    }
    return true;
}

} // namespace eng::nav
