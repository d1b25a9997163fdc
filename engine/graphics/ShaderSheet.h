#pragma once

#include "engine/math/Vector4.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

struct Shader;

/// Float and vec4 uniform values by property id (ShaderPropertyId), in the order they were first set.
class ShaderValues {
public:
    void SetFloat(std::int32_t id, float value);
    void SetVector(std::int32_t id, Vector4 value);
    std::optional<float> GetFloat(std::int32_t id) const;
    std::optional<Vector4> GetVector(std::int32_t id) const;

    const std::vector<std::pair<std::int32_t, float>>& Floats() const { return floats_; }
    const std::vector<std::pair<std::int32_t, Vector4>>& Vectors() const { return vectors_; }

private:
    std::vector<std::pair<std::int32_t, float>> floats_;
    std::vector<std::pair<std::int32_t, Vector4>> vectors_;
};

/// A shader with the values an effect gives it for its full-screen passes. A command list copies the sheet when
/// a blit is recorded, so what it runs is what the effect set at that moment.
class ShaderSheet {
public:
    explicit ShaderSheet(const Shader& shader) : shader_(&shader) {}

    const Shader& GetShader() const { return *shader_; }
    ShaderValues properties;

private:
    const Shader* shader_;
};

/// One sheet per shader, kept from frame to frame (an effect's values stay until it sets them again).
class ShaderSheetCache {
public:
    /// The sheet of `shader`, made on first use; the reference stays valid as long as the cache.
    ShaderSheet& Get(const Shader& shader);

private:
    std::deque<ShaderSheet> sheets_;
};

} // namespace eng
