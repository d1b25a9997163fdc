/*
 * Keeps uniform values in small lists searched from the front, and finds or makes the one sheet of
 * each shader in the same way.
 */
#include "engine/graphics/ShaderSheet.h"

namespace eng {

namespace {

template <class T> void Set(std::vector<std::pair<std::int32_t, T>>& list, std::int32_t id, T value) {
    // Overwriting in place keeps each id unique and at its first position, so Get can stop at the
    // first match.
    for (auto& [key, v] : list)
        if (key == id) {
            v = value;
            return;
        }
    list.emplace_back(id, value);
}

template <class T> std::optional<T> Get(const std::vector<std::pair<std::int32_t, T>>& list, std::int32_t id) {
    for (const auto& [key, v] : list)
        if (key == id) return v;
    return std::nullopt;
}

} // namespace

void ShaderValues::SetFloat(std::int32_t id, float value) {
    Set(floats_, id, value);
}
void ShaderValues::SetVector(std::int32_t id, Vector4 value) {
    Set(vectors_, id, value);
}
std::optional<float> ShaderValues::GetFloat(std::int32_t id) const {
    return Get(floats_, id);
}
std::optional<Vector4> ShaderValues::GetVector(std::int32_t id) const {
    return Get(vectors_, id);
}

ShaderSheet& ShaderSheetCache::Get(const Shader& shader) {
    // Shaders are told apart by address, not by content.
    for (ShaderSheet& s : sheets_)
        if (&s.GetShader() == &shader) return s;
    // A deque that grows at its end leaves its elements where they are, so sheets handed out
    // earlier stay valid.
    return sheets_.emplace_back(shader);
}

} // namespace eng
