#pragma once

#include "engine/nav/BuildSettings.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace eng::nav {

class WalkMesh;

/// What a baked mesh file says of itself besides the mesh.
struct BakedHeader {
    /// The settings the mesh was built with (agent size, voxel size).
    BuildSettings settings;
    /// BuildInput::Hash of what it was built from.
    std::uint64_t inputHash = 0;
};

/// Baked mesh files (".navmesh" under content/res): a header of our own followed by Detour's tile data.
///
///     offset  size  what (little-endian)
///     0       4     "TVNM"
///     4       4     format version, 1
///     8       24    agentRadius, agentHeight, maxClimb, maxSlope, cellSize, cellHeight (float32)
///     32      8     input hash
///     40      4     size of the tile data in bytes
///     44      4     0
///     48      8     64-bit FNV-1a checksum of the tile data
///     56      ...   the tile data, to the end of the file
inline constexpr std::uint32_t BAKED_VERSION = 1;
inline constexpr std::size_t BAKED_HEADER_BYTES = 56;
/// Baked files larger than this are refused unread.
inline constexpr std::size_t MAX_BAKED_BYTES = 64u * 1024u * 1024u;

/// The bytes of a baked file holding `tile`.
std::string EncodeBaked(const BakedHeader& header, std::string_view tile);
/// Checks a baked file's bytes through (header, sizes, checksum, and the tile data's own counts and indices, so
/// Detour never reads outside it) and gives the header and the tile data; false with the reason in `error`.
bool DecodeBaked(std::string_view bytes, BakedHeader& header, std::string_view& tile, std::string& error);

/// Reads a baked file; null with "FILE: reason" in `error`.
std::shared_ptr<WalkMesh> ReadBakedFile(const std::filesystem::path& file, std::string& error);
/// Writes `mesh` as a baked file, replacing the file whole (written beside it, then renamed); false with
/// "FILE: reason" in `error`.
bool WriteBakedFile(const WalkMesh& mesh, const std::filesystem::path& file, std::string& error);

} // namespace eng::nav
