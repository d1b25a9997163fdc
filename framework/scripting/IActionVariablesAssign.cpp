/*
 * Supplies the parts the assignment actions share: the names of the value sources, the instant
 * execution that calls the derived class's write, and the lookup of variable-backed sources.
 */
#include "framework/scripting/IActionVariablesAssign.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::IActionVariablesAssign::ValueFrom>() {
    // Each number must equal the enumerator's value in the header, as the pairs are written by
    // hand.
    static const EnumInfo info{"IActionVariablesAssign.ValueFrom",
                               {{"Player", 0},
                                {"Invoker", 1},
                                {"Constant", 2},
                                {"GlobalVariable", 3},
                                {"LocalVariable", 4},
                                {"ListVariable", 5}}};
    return info;
}

namespace Tavrin::Variables {

bool IActionVariablesAssign::InstantExecute(eng::SceneObject* target, Core::ActionArray&, int) {
    // An exception from the write leaves this method, so the action does not report itself
    // finished.
    ExecuteAssignement(target);
    return true;
}

Boxed IActionVariablesAssign::VariableSource(eng::SceneObject* target) {
    switch (valueFrom) {
    case ValueFrom::GlobalVariable:
        return global.Get(target);
    case ValueFrom::LocalVariable:
        return local.Get(target);
    case ValueFrom::ListVariable:
        return list.Get(target);
    // These sources are not variables; a derived action has to supply their value itself, as none
    // is returned here.
    case ValueFrom::Player:
    case ValueFrom::Invoker:
    case ValueFrom::Constant:
        break;
    }
    return Boxed();
}

} // namespace Tavrin::Variables
