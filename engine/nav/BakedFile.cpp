/*
 * Converts a navigation mesh tile to the bytes of a baked file and back, and moves those bytes to
 * and from disk. EncodeBaked and DecodeBaked are the two sides of one byte layout, so a change of
 * field order or width in one needs the same change in the other. Decoding goes from cheap checks
 * to costly ones: header, settings, size, checksum, then the tile's own structure, each relying on
 * those before it. The file functions leave the format to WalkMesh and add the file's name to its
 * error.
 */
#include "engine/nav/BakedFile.h"

#include "engine/nav/WalkMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <fmt/format.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

namespace eng::nav {

namespace {

constexpr char MAGIC[4] = {'T', 'V', 'N', 'M'};

// FNV-1a: each byte is mixed in before the multiplication. The loop variable is unsigned because a
// negative char, any byte from 0x80 up, would be sign-extended and flip the upper bits of h as
// well. Empty data gives the starting value.
std::uint64_t Checksum(std::string_view data) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : data) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Writes the lowest byte first by shifting, so the file is the same whatever the machine's byte
// order: Put(out, 1, 4) appends 01 00 00 00. Bits above the requested width are dropped.
void Put(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// The inverse of Put. It does no bounds check: the caller must know that at + bytes lies within
// the input. Each byte is widened to 64 bits before the shift, which reaches 56 for an 8-byte
// value.
std::uint64_t Get(std::string_view in, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

// Takes over the bit pattern unchanged, so NaN and infinity get through; DecodeBaked leaves it to
// BuildSettings::Fault to refuse them.
float GetFloat(std::string_view in, std::size_t at) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(Get(in, at, 4)));
}

// True for a count of zero, without touching the pointer, so the data() of an empty vector may be
// passed.
bool FiniteFloats(const float* f, long long count) {
    for (long long i = 0; i < count; ++i)
        if (!std::isfinite(f[i])) return false;
    return true;
}

/// The tile data's counts against its size, and every index it holds against those counts: Detour trusts them.
std::string TileFault(std::string_view tile) {
    if (tile.size() < sizeof(dtMeshHeader)) return "the mesh data is truncated";
    // Copied out: the bytes of a std::string_view carry no alignment for Detour's structures.
    dtMeshHeader h;
    std::memcpy(&h, tile.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC) return "the mesh data is not Detour tile data";
    if (h.version != DT_NAVMESH_VERSION)
        return fmt::format("the mesh data is of Detour version {} (expected {})", h.version, DT_NAVMESH_VERSION);
    // The cap of 2^24 keeps the later arithmetic in range: three floats for each of 16,777,216
    // vertices make 50,331,648, which still fits the int products used as element counts below.
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    for (int c : counts)
        if (c < 0 || c > (1 << 24)) return "the mesh data has a count out of range";
    // Ground polygons come first and link polygons follow from offMeshBase on, one for each
    // connection. With 10 polygons and 2 connections the base must be 8, and the detail count may
    // be 8 to 10. The lower limit lets the polygon loop index details by ground polygon.
    if (h.offMeshBase < 0 || h.offMeshBase > h.polyCount || h.polyCount - h.offMeshBase != h.offMeshConCount ||
        h.detailMeshCount < h.offMeshBase || h.detailMeshCount > h.polyCount)
        return "the mesh data's polygon counts do not agree";
    if (!FiniteFloats(h.bmin, 3) || !FiniteFloats(h.bmax, 3) || !std::isfinite(h.bvQuantFactor))
        return "the mesh data's bounds are not finite";

    // Detour pads each section to a multiple of 4 bytes: 5 becomes (5 + 3) & ~3 = 8, and 8 stays
    // 8.
    auto align = [](long long n) { return (n + 3) & ~3LL; };
    const long long headerSize = align(sizeof(dtMeshHeader));
    const long long vertsSize = align(static_cast<long long>(sizeof(float)) * 3 * h.vertCount);
    const long long polysSize = align(static_cast<long long>(sizeof(dtPoly)) * h.polyCount);
    const long long linksSize = align(static_cast<long long>(sizeof(dtLink)) * h.maxLinkCount);
    const long long detailMeshesSize = align(static_cast<long long>(sizeof(dtPolyDetail)) * h.detailMeshCount);
    const long long detailVertsSize = align(static_cast<long long>(sizeof(float)) * 3 * h.detailVertCount);
    const long long detailTrisSize = align(4LL * h.detailTriCount);
    const long long bvSize = align(static_cast<long long>(sizeof(dtBVNode)) * h.bvNodeCount);
    const long long offMeshSize = align(static_cast<long long>(sizeof(dtOffMeshConnection)) * h.offMeshConCount);
    const long long total = headerSize + vertsSize + polysSize + linksSize + detailMeshesSize + detailVertsSize +
                            detailTrisSize + bvSize + offMeshSize;
    // The sizes must match exactly, so both a short tile and one with extra bytes are refused. The
    // copies below have no bounds checks of their own and depend on this.
    if (total != static_cast<long long>(tile.size()))
        return fmt::format("the mesh data is {} bytes where its counts make {}", tile.size(), total);

    // Read through copies: the file's bytes have no alignment to speak of.
    const char* at = tile.data() + headerSize;
    // Copies the elements but advances by the padded section size, so `at` lands on the next
    // section. The calls must therefore follow the order in which Detour lays the sections out.
    auto read = [&at](auto& out, std::size_t count, long long size) {
        out.resize(count);
        if (count > 0) std::memcpy(out.data(), at, count * sizeof(out[0]));
        at += size;
    };
    std::vector<float> verts, detailVerts;
    std::vector<dtPoly> polys;
    std::vector<dtLink> links;
    std::vector<dtPolyDetail> details;
    std::vector<unsigned char> detailTris;
    std::vector<dtBVNode> nodes;
    std::vector<dtOffMeshConnection> cons;
    read(verts, static_cast<std::size_t>(3 * h.vertCount), vertsSize);
    read(polys, static_cast<std::size_t>(h.polyCount), polysSize);
    // A count of 0 copies nothing and just steps over the section.
    read(links, 0, linksSize); // rewritten by Detour when the tile is added
    read(details, static_cast<std::size_t>(h.detailMeshCount), detailMeshesSize);
    read(detailVerts, static_cast<std::size_t>(3 * h.detailVertCount), detailVertsSize);
    read(detailTris, static_cast<std::size_t>(4 * h.detailTriCount), detailTrisSize);
    read(nodes, static_cast<std::size_t>(h.bvNodeCount), bvSize);
    read(cons, static_cast<std::size_t>(h.offMeshConCount), offMeshSize);

    if (!FiniteFloats(verts.data(), static_cast<long long>(verts.size())) ||
        !FiniteFloats(detailVerts.data(), static_cast<long long>(detailVerts.size())))
        return "the mesh data has vertices that are not finite";
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& p = polys[static_cast<std::size_t>(i)];
        const bool link = p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
        // Polygon type and position must agree: links from offMeshBase on, ground before it. A
        // link needs at least 2 vertices, a ground polygon 3, and the upper limit keeps the loop
        // below inside the fixed verts and neis arrays.
        if (link != (i >= h.offMeshBase) || p.vertCount > DT_VERTS_PER_POLYGON || p.vertCount < (link ? 2 : 3))
            return fmt::format("the mesh data's polygon {} is malformed", i);
        for (int v = 0; v < p.vertCount; ++v) {
            if (p.verts[v] >= h.vertCount) return fmt::format("the mesh data's polygon {} has a bad vertex", i);
            // Neighbours are stored as index + 1, with 0 for no neighbour: with 10 polygons, 10
            // means polygon 9 and 11 is refused. Values flagged DT_EXT_LINK mark an edge on the
            // tile's border and hold no polygon index.
            const unsigned short nei = p.neis[v];
            if (nei != 0 && !(nei & DT_EXT_LINK) && nei - 1 >= h.polyCount)
                return fmt::format("the mesh data's polygon {} has a bad neighbour", i);
        }
        if (link) continue;
        // In range because i is below offMeshBase here, which is at most detailMeshCount.
        const dtPolyDetail& d = details[static_cast<std::size_t>(i)];
        // Added as 64-bit numbers: the bases are 32-bit unsigned, and one near the maximum would
        // otherwise wrap round to a small sum and pass.
        if (static_cast<long long>(d.vertBase) + d.vertCount > h.detailVertCount ||
            static_cast<long long>(d.triBase) + d.triCount > h.detailTriCount)
            return fmt::format("the mesh data's detail of polygon {} is out of range", i);
        // Each detail triangle takes 4 bytes, of which the first three are vertex numbers. Numbers
        // below p.vertCount mean the polygon's own vertices and the rest its detail vertices, so
        // with 4 and 2 of them the highest valid number is 5.
        for (unsigned t = 0; t < d.triCount; ++t)
            for (int k = 0; k < 3; ++k)
                if (detailTris[(d.triBase + t) * 4 + static_cast<unsigned>(k)] >= p.vertCount + d.vertCount)
                    return fmt::format("the mesh data's detail of polygon {} has a bad vertex", i);
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        // A leaf holds the index of a ground polygon; a negative value is the number of nodes to
        // skip when the search passes a subtree by. In a tree of 10, node 2 with -8 leads to 10,
        // just past the end, which is allowed; -9 leads to 11 and is refused.
        const long long n = nodes[static_cast<std::size_t>(i)].i;
        if (n >= 0 ? n >= h.offMeshBase : i - n > h.bvNodeCount)
            return fmt::format("the mesh data's search tree node {} is out of range", i);
    }
    for (int i = 0; i < h.offMeshConCount; ++i) {
        const dtOffMeshConnection& c = cons[static_cast<std::size_t>(i)];
        // Connection i must name the i-th link polygon. The six floats of pos are its two end
        // points.
        if (c.poly != h.offMeshBase + i || !FiniteFloats(c.pos, 6) || !std::isfinite(c.rad))
            return fmt::format("the mesh data's link {} is malformed", i);
    }
    return {};
}

} // namespace

// Checks neither the settings nor the tile. The fields are appended without gaps and add up to
// BAKED_HEADER_BYTES: 4 + 4 + 24 + 8 + 4 + 4 + 8 = 56.
std::string EncodeBaked(const BakedHeader& header, std::string_view tile) {
    std::string out(MAGIC, sizeof MAGIC);
    Put(out, BAKED_VERSION, 4);
    const BuildSettings& s = header.settings;
    for (float f : {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope, s.cellSize, s.cellHeight})
        Put(out, std::bit_cast<std::uint32_t>(f), 4);
    Put(out, header.inputHash, 8);
    Put(out, tile.size(), 4);
    // Fills offset 44, so that the checksum starts at 48.
    Put(out, 0, 4);
    Put(out, Checksum(tile), 8);
    out.append(tile);
    return out;
}

// `tile` becomes a view into `bytes`, which must outlive it. `header` and `tile` may already have
// been written when a later check fails, so use them only after true.
bool DecodeBaked(std::string_view bytes, BakedHeader& header, std::string_view& tile, std::string& error) {
    if (bytes.size() < BAKED_HEADER_BYTES || std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0) {
        // Tells a foreign file from a cut one: 20 bytes starting with the magic give "truncated
        // header", 2 bytes the other message. The size test comes first so that memcmp stays
        // inside the data.
        error = bytes.size() < sizeof MAGIC || std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0
                    ? "not a baked navigation mesh (no TVNM header)"
                    : "truncated header";
        return false;
    }
    if (const std::uint64_t version = Get(bytes, 4, 4); version != BAKED_VERSION) {
        error = fmt::format("format version {} is not supported (expected {})", version, BAKED_VERSION);
        return false;
    }
    BuildSettings& s = header.settings;
    float* fields[] = {&s.agentRadius, &s.agentHeight, &s.maxClimb, &s.maxSlope, &s.cellSize, &s.cellHeight};
    for (std::size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = GetFloat(bytes, 8 + 4 * i);
    if (std::string fault = s.Fault(); !fault.empty()) {
        error = "settings: " + fault;
        return false;
    }
    header.inputHash = Get(bytes, 32, 8);
    const std::uint64_t size = Get(bytes, 40, 4);
    // The subtraction cannot wrap, since fewer than BAKED_HEADER_BYTES bytes were refused above.
    if (size != bytes.size() - BAKED_HEADER_BYTES) {
        error = fmt::format("the header announces {} bytes of mesh data, the file holds {}", size,
                            bytes.size() - BAKED_HEADER_BYTES);
        return false;
    }
    tile = bytes.substr(BAKED_HEADER_BYTES);
    if (Checksum(tile) != Get(bytes, 48, 8)) {
        error = "checksum mismatch: the mesh data is damaged";
        return false;
    }
    // Runs even after a matching checksum, which shows that the bytes are the ones written but not
    // that their indices are valid.
    if (std::string fault = TileFault(tile); !fault.empty()) {
        error = std::move(fault);
        return false;
    }
    return true;
}

std::shared_ptr<WalkMesh> ReadBakedFile(const std::filesystem::path& file, std::string& error) {
    const std::string name = file.generic_string();
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = fmt::format("{}: cannot be read: {}", name, ec.message());
        return nullptr;
    }
    if (size > MAX_BAKED_BYTES) {
        error = fmt::format("{}: larger than {} bytes", name, MAX_BAKED_BYTES);
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // Also fails when the file has become shorter since its size was taken, as read then meets the
    // end early.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) {
        error = fmt::format("{}: cannot be read", name);
        return nullptr;
    }
    std::string reason;
    auto mesh = WalkMesh::FromBaked(bytes, reason);
    if (!mesh) error = fmt::format("{}: {}", name, reason);
    return mesh;
}

bool WriteBakedFile(const WalkMesh& mesh, const std::filesystem::path& file, std::string& error) {
    const std::string bytes = mesh.Bake();
    std::filesystem::path temp = file;
    // A suffix keeps the temporary file in the target's directory, so the rename need not cross to
    // another volume.
    temp += ".part";
    {
        // The block closes the stream before the rename, which some platforms refuse for an open
        // file. The flush brings out write errors while the old file is still untouched.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
            error = fmt::format("{}: cannot be written", file.generic_string());
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = fmt::format("{}: cannot be written: {}", file.generic_string(), ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace eng::nav
