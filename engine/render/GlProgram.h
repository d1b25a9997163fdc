#pragma once

#include "engine/render/GlFunctions.h"

#include <string>
#include <utility>
#include <vector>

namespace eng {

/// A linked GLSL program, deleted with its owner.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    /// Compiles and links; `attributes` binds vertex inputs to locations before linking. False with the
    /// compiler's log in `error`.
    [[nodiscard]] bool Build(const GlFunctions& gl, const char* vertexSource, const char* fragmentSource,
                             const std::vector<std::pair<GLuint, const char*>>& attributes, std::string& error);

    GLuint Id() const { return id_; }
    /// The location of a uniform (-1 when the compiler dropped it).
    GLint Uniform(const char* name) const { return gl_->GetUniformLocation(id_, name); }

private:
    const GlFunctions* gl_ = nullptr;
    GLuint id_ = 0;
};

} // namespace eng
