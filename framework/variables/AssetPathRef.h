#pragma once

#include <string>

namespace Tavrin::Variables {

/// A texture asset named by its resource path; an empty path is none.
struct Texture2DRef {
    std::string path;
    bool operator==(const Texture2DRef&) const = default;
};

/// A sprite asset named by its resource path; an empty path is none.
struct SpriteRef {
    std::string path;
    bool operator==(const SpriteRef&) const = default;
};

} // namespace Tavrin::Variables
