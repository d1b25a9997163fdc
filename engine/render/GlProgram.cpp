/*
 * Builds a GLSL program from vertex and fragment source and deletes it with its owner. Build
 * compiles both stages through Compile, binds the attribute locations, links, and then drops the
 * shader objects, which only the program still needs. Whichever step fails, its log goes into the
 * error string behind a prefix naming the stage or the link.
 */
#include "engine/render/GlProgram.h"

namespace eng {

namespace {

// Returns the new shader, which the caller must delete, or 0 with the log in `error` after
// deleting the failed one.
GLuint Compile(const GlFunctions& gl, GLenum kind, const char* source, std::string& error) {
    const GLuint shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing zero and is 0 when there is no log. At least one zero byte is
    // allocated, so c_str() below yields an empty string in that case, and otherwise the text
    // without its terminator.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    gl.GetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.c_str();
    gl.DeleteShader(shader);
    return 0;
}

} // namespace

GlProgram::~GlProgram() {
    // A nonzero id implies that gl_ is set, since Build stores the pointer first. The context that
    // made the program must still be current here.
    if (id_) gl_->DeleteProgram(id_);
}

bool GlProgram::Build(const GlFunctions& gl, const char* vertexSource, const char* fragmentSource,
                      const std::vector<std::pair<GLuint, const char*>>& attributes, std::string& error) {
    // Only the address is kept, for Uniform and the destructor, so the function table must outlive
    // this program.
    gl_ = &gl;
    const GLuint vs = Compile(gl, GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    const GLuint fs = Compile(gl, GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        // The vertex shader is not attached to any program yet, so it has to be deleted by hand.
        gl.DeleteShader(vs);
        return false;
    }
    id_ = gl.CreateProgram();
    gl.AttachShader(id_, vs);
    gl.AttachShader(id_, fs);
    // Bound locations take effect only at link time, so this has to come before LinkProgram.
    for (const auto& [location, name] : attributes)
        gl.BindAttribLocation(id_, location, name);
    gl.LinkProgram(id_);
    gl.DeleteShader(vs); // flagged for deletion; they go with the program
    gl.DeleteShader(fs);
    GLint ok = GL_FALSE;
    gl.GetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    // After a failed link id_ still holds the program, so its log can be read here and the
    // destructor deletes it.
    GLint length = 0;
    gl.GetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    gl.GetProgramInfoLog(id_, length, nullptr, log.data());
    error = std::string("link: ") + log.c_str();
    return false;
}

} // namespace eng
