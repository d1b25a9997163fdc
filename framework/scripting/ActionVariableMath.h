#pragma once

#include "framework/scripting/ExpressionEvaluator.h"
#include "framework/variables/VariableProperty.h"

#include "framework/core/IAction.h"

#include "engine/core/Fields.h"

#include <string>
#include <string_view>

namespace Tavrin::Variables {

/// Evaluates an arithmetic expression over three Number variables and writes the value into `result`:
/// `expression` names them {0} (`result` itself), {1} (`variable1`) and {2} (`variable2`); "{{" and "}}" stand
/// for braces. A missing variable counts as 0 and another kind is a TypeError; a text the evaluator cannot read,
/// or another placeholder, is an ExpressionError; either way `result` is not written.
class ActionVariableMath : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    std::string expression = "{0} + 1";
    VariableProperty result;
    VariableProperty variable1;
    VariableProperty variable2;

    bool InstantExecute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;

    /// `format` with {0}, {1} and {2} replaced by the numbers' texts (eng::FormatFloat) into `out`.
    static void FillIn(std::string_view format, const float (&values)[3], std::string& out);

    template <class V> void Fields(V& v) {
        v("expression", expression);
        v("result", result);
        v("variable1", variable1);
        v("variable2", variable2);
    }

private:
    std::string text_;
    ExpressionEvaluator evaluator_;
};

} // namespace Tavrin::Variables
