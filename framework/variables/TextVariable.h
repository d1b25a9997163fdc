#pragma once

#include "framework/variables/Boxed.h"
#include "framework/variables/VariableProperty.h"

#include "engine/ui/Text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Tavrin::Variables {

/// A text widget that shows one variable: `format` with every "{0}" replaced by the variable's value (its
/// text form; none shows as nothing), kept up to date by the variable's change notifications while enabled.
class TextVariable : public eng::Text {
public:
    static constexpr const char* TYPE_NAME = "TextVariable";

    std::string format = "Variable: {0}";
    VariableProperty variable;
    /// Set when the application begins to quit: from then on the text is left as it is.
    bool exitingApplication = false;

    /// The text becomes `format` filled with the variable's value for this widget's object, or `format`
    /// itself when it has no "{0}".
    void UpdateText();

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnQuit() override;

    template <class V> void Fields(V& v) {
        v("format", format);
        v("variable", variable);
    }

private:
    void SubscribeOnChange();
    void UnsubscribeOnChange();
    void OnUpdateVariable(std::string_view variableID);
    void OnUpdateList(std::int32_t index, const Boxed& previous, const Boxed& next);
    /// The object whose notifications it listens to (local and list variables), kept so it unsubscribes
    /// from where it subscribed even when the helper's target has changed meanwhile.
    eng::Ref<eng::SceneObject> subscribedTo_;
    bool subscribed_ = false;
};

} // namespace Tavrin::Variables
