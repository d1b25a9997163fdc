/*
 * Declares the table of GL function pointers through which the renderer's code calls OpenGL. One
 * macro list drives it: each entry pairs a function name, without its gl prefix, with the pointer
 * type from glcorearb.h. The struct expands the list into members, and Load in the source file
 * expands the same list into lookups, so a member cannot exist without being loaded. Every entry
 * is required, since Load fails on the first name the loader cannot find. To use a further GL
 * function, add one entry here; neither the struct nor Load needs an edit. Load must succeed
 * before any member is called.
 */
#pragma once

#include <GL/glcorearb.h>

#include <string>

namespace eng {

/// Finds a GL or EGL entry point by name (SDL_GL_GetProcAddress, or HeadlessContext::ProcAddress); null if absent.
using GlProcLoader = void* (*)(const char* name);

// The OpenGL 3.3 core functions the renderer uses: name and pointer type.
#define ENG_GL_FUNCTIONS(X)                                                                                            \
    X(GetError, PFNGLGETERRORPROC)                                                                                     \
    X(GetIntegerv, PFNGLGETINTEGERVPROC)                                                                               \
    X(GetString, PFNGLGETSTRINGPROC)                                                                                   \
    X(Enable, PFNGLENABLEPROC)                                                                                         \
    X(Disable, PFNGLDISABLEPROC)                                                                                       \
    X(Viewport, PFNGLVIEWPORTPROC)                                                                                     \
    X(Scissor, PFNGLSCISSORPROC)                                                                                       \
    X(ClearColor, PFNGLCLEARCOLORPROC)                                                                                 \
    X(ClearDepth, PFNGLCLEARDEPTHPROC)                                                                                 \
    X(Clear, PFNGLCLEARPROC)                                                                                           \
    X(DepthFunc, PFNGLDEPTHFUNCPROC)                                                                                   \
    X(DepthMask, PFNGLDEPTHMASKPROC)                                                                                   \
    X(CullFace, PFNGLCULLFACEPROC)                                                                                     \
    X(FrontFace, PFNGLFRONTFACEPROC)                                                                                   \
    X(BlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC)                                                                   \
    X(PixelStorei, PFNGLPIXELSTOREIPROC)                                                                               \
    X(ReadPixels, PFNGLREADPIXELSPROC)                                                                                 \
    X(Finish, PFNGLFINISHPROC)                                                                                         \
    X(GenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                                                                       \
    X(BindVertexArray, PFNGLBINDVERTEXARRAYPROC)                                                                       \
    X(DeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)                                                                 \
    X(GenBuffers, PFNGLGENBUFFERSPROC)                                                                                 \
    X(BindBuffer, PFNGLBINDBUFFERPROC)                                                                                 \
    X(BufferData, PFNGLBUFFERDATAPROC)                                                                                 \
    X(DeleteBuffers, PFNGLDELETEBUFFERSPROC)                                                                           \
    X(VertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)                                                               \
    X(EnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)                                                       \
    X(DrawElements, PFNGLDRAWELEMENTSPROC)                                                                             \
    X(DrawArrays, PFNGLDRAWARRAYSPROC)                                                                                 \
    X(CreateShader, PFNGLCREATESHADERPROC)                                                                             \
    X(ShaderSource, PFNGLSHADERSOURCEPROC)                                                                             \
    X(CompileShader, PFNGLCOMPILESHADERPROC)                                                                           \
    X(GetShaderiv, PFNGLGETSHADERIVPROC)                                                                               \
    X(GetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)                                                                     \
    X(DeleteShader, PFNGLDELETESHADERPROC)                                                                             \
    X(CreateProgram, PFNGLCREATEPROGRAMPROC)                                                                           \
    X(AttachShader, PFNGLATTACHSHADERPROC)                                                                             \
    X(BindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC)                                                                 \
    X(LinkProgram, PFNGLLINKPROGRAMPROC)                                                                               \
    X(GetProgramiv, PFNGLGETPROGRAMIVPROC)                                                                             \
    X(GetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)                                                                   \
    X(DeleteProgram, PFNGLDELETEPROGRAMPROC)                                                                           \
    X(UseProgram, PFNGLUSEPROGRAMPROC)                                                                                 \
    X(GetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)                                                                 \
    X(Uniform1i, PFNGLUNIFORM1IPROC)                                                                                   \
    X(Uniform1f, PFNGLUNIFORM1FPROC)                                                                                   \
    X(Uniform2f, PFNGLUNIFORM2FPROC)                                                                                   \
    X(Uniform3f, PFNGLUNIFORM3FPROC)                                                                                   \
    X(Uniform4f, PFNGLUNIFORM4FPROC)                                                                                   \
    X(UniformMatrix3fv, PFNGLUNIFORMMATRIX3FVPROC)                                                                     \
    X(UniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC)                                                                     \
    X(GenTextures, PFNGLGENTEXTURESPROC)                                                                               \
    X(BindTexture, PFNGLBINDTEXTUREPROC)                                                                               \
    X(ActiveTexture, PFNGLACTIVETEXTUREPROC)                                                                           \
    X(TexImage2D, PFNGLTEXIMAGE2DPROC)                                                                                 \
    X(TexSubImage2D, PFNGLTEXSUBIMAGE2DPROC)                                                                           \
    X(TexParameteri, PFNGLTEXPARAMETERIPROC)                                                                           \
    X(DeleteTextures, PFNGLDELETETEXTURESPROC)                                                                         \
    X(GenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                                                                       \
    X(BindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                                                                       \
    X(FramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC)                                                       \
    X(CheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)                                                         \
    X(DeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)                                                                 \
    X(GenRenderbuffers, PFNGLGENRENDERBUFFERSPROC)                                                                     \
    X(BindRenderbuffer, PFNGLBINDRENDERBUFFERPROC)                                                                     \
    X(RenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC)                                                               \
    X(RenderbufferStorageMultisample, PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC)                                         \
    X(DeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC)                                                               \
    X(BlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC)                                                                       \
    X(FramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC)                                                             \
    X(DrawBuffer, PFNGLDRAWBUFFERPROC)                                                                                 \
    X(ReadBuffer, PFNGLREADBUFFERPROC)                                                                                 \
    X(PolygonOffset, PFNGLPOLYGONOFFSETPROC)                                                                           \
    X(ColorMask, PFNGLCOLORMASKPROC)                                                                                   \
    X(TexParameterfv, PFNGLTEXPARAMETERFVPROC)                                                                         \
    X(GetActiveUniform, PFNGLGETACTIVEUNIFORMPROC)

/// The table of GL entry points, loaded by name from the context current at Load time. One per renderer: no global
/// state, so a test may make and drop contexts freely.
struct GlFunctions {
// Turns an entry into a member: X(GetError, PFNGLGETERRORPROC) becomes "PFNGLGETERRORPROC GetError
// = nullptr;", so a call reads gl.GetError(). The member name has to be the GL name less its
// prefix, because Load builds the lookup string from the same token. The types carry the
// platform's calling convention as well as the parameters, so a wrong type beside a name would
// still compile here, as Load casts whatever the loader returns. Until Load has run the pointers
// are null and must not be called.
#define ENG_GL_MEMBER(name, type) type name = nullptr;
    // Expands to one member for each entry, in list order. No semicolon follows because the member
    // macro ends with its own. The helper macro is undefined straight after, so it does not leak
    // into files that include this header, while ENG_GL_FUNCTIONS has to stay defined for Load to
    // expand again. Two entries with the same name would declare the same member twice and fail to
    // compile.
    ENG_GL_FUNCTIONS(ENG_GL_MEMBER)
#undef ENG_GL_MEMBER

    /// Loads every entry point; on failure names the first missing one in `error` and returns false.
    [[nodiscard]] bool Load(GlProcLoader loader, std::string& error);
};

} // namespace eng
