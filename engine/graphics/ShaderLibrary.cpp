/*
 * Keeps shaders in one process-wide table, searched by name from front to back.
 */
#include "engine/graphics/ShaderLibrary.h"

namespace eng {

// Vertices 0, 1 and 2 give `p` (0,0), (2,0) and (0,2), so positions (-1,-1), (3,-1) and (-1,3):
// one triangle that covers the target, with `vUv` 0 to 1 inside it.
const char* const ShaderLibrary::FULL_SCREEN_VERTEX = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

ShaderLibrary& ShaderLibrary::Instance() {
    static ShaderLibrary library;
    return library;
}

const Shader& ShaderLibrary::Register(Shader shader) {
    if (const Shader* existing = Find(shader.name)) return *existing;
    // Appending to a deque leaves its elements in place, so references handed out earlier stay
    // valid.
    return shaders_.emplace_back(std::move(shader));
}

const Shader* ShaderLibrary::Find(std::string_view name) const {
    for (const Shader& s : shaders_)
        if (s.name == name) return &s;
    return nullptr;
}

} // namespace eng
