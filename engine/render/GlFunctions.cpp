/*
 * Fills the GlFunctions table by asking the loader for each listed name in turn, and gives up with
 * a message at the first one that comes back null.
 */
#include "engine/render/GlFunctions.h"

namespace eng {

bool GlFunctions::Load(GlProcLoader loader, std::string& error) {
    if (!loader) {
        error = "no GL function loader";
        return false;
    }
// For the entry GetError this asks the loader for "glGetError" and stores the result in the member
// GetError. The return inside the macro leaves Load itself.
#define ENG_GL_LOAD(name, type)                                                                                        \
    name = reinterpret_cast<type>(loader("gl" #name));                                                                 \
    if (!name) {                                                                                                       \
        error = "GL function gl" #name " is missing";                                                                  \
        return false;                                                                                                  \
    }
    // A miss stops the run partway: pointers earlier in the list are already set, the missing one
    // is null, and later ones keep the value they had, null in a fresh table. Use the table only
    // after Load has returned true.
    ENG_GL_FUNCTIONS(ENG_GL_LOAD)
#undef ENG_GL_LOAD
    return true;
}

} // namespace eng
