/*
 * Keeps a text widget equal to its format filled with one variable's current value. Enabling draws
 * the text, then registers one handler with the manager's shared events, picked by the variable's
 * kind; a notification redraws, and disabling or destroying removes the handler. Registration and
 * removal both build their key from the current variable settings, so kind and name must stay the
 * same in between.
 */
#include "framework/variables/TextVariable.h"

#include "framework/variables/VariablesManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Tavrin::Variables {

namespace {

constexpr std::string_view PLACEHOLDER = "{0}";

} // namespace

void TextVariable::UpdateText() {
    std::string shown;
    if (format.find(PLACEHOLDER) == std::string::npos) {
        shown = format;
    } else {
        // Read once, so each placeholder in a pass shows the same value.
        const std::string value = variable.Get(&Object()).ToText().value_or("");
        std::string_view rest = format;
        // Searches only the unread rest of the format, so a value that itself contains "{0}" is
        // not expanded again. Format "HP {0}/{0}" with value "7" gives "HP 7", then "HP 7/7".
        for (std::size_t at = rest.find(PLACEHOLDER); at != std::string_view::npos; at = rest.find(PLACEHOLDER)) {
            shown += rest.substr(0, at);
            shown += value;
            rest.remove_prefix(at + PLACEHOLDER.size());
        }
        shown += rest;
    }
    // An unchanged text raises no event.
    if (shown == text) return;
    text = std::move(shown);
    GetWorld().Events().uiTextChanged.Invoke(*this, text);
}

void TextVariable::SubscribeOnChange() {
    if (subscribed_) return;
    subscribed_ = true;
    switch (variable.variableType) {
    case VariableProperty::GetVarType::ListVariable: {
        eng::SceneObject* object = variable.list.GetSceneObject(&Object());
        // May be null: the events ignore a null object both when adding and when removing.
        subscribedTo_ = eng::Ref<eng::SceneObject>(object);
        VariablesManager::events.StartListenListAny({this, &TextVariable::OnUpdateList}, object);
        return;
    }
    case VariableProperty::GetVarType::LocalVariable: {
        eng::SceneObject* object = variable.local.GetSceneObject(&Object());
        subscribedTo_ = eng::Ref<eng::SceneObject>(object);
        VariablesManager::events.SetOnChangeLocal({this, &TextVariable::OnUpdateVariable}, object,
                                                  variable.GetVariableID());
        return;
    }
    case VariableProperty::GetVarType::GlobalVariable:
        break;
    }
    VariablesManager::events.SetOnChangeGlobal({this, &TextVariable::OnUpdateVariable}, variable.GetVariableID());
}

void TextVariable::UnsubscribeOnChange() {
    if (!subscribed_) return;
    subscribed_ = false;
    // A destroyed object's key is never raised again (instance numbers are not reused); nothing to remove.
    const eng::SceneObject* object = subscribedTo_.Get();
    switch (variable.variableType) {
    case VariableProperty::GetVarType::ListVariable:
        VariablesManager::events.StopListenListAny({this, &TextVariable::OnUpdateList}, object);
        return;
    case VariableProperty::GetVarType::LocalVariable:
        VariablesManager::events.RemoveChangeLocal({this, &TextVariable::OnUpdateVariable}, object,
                                                   variable.GetVariableID());
        return;
    case VariableProperty::GetVarType::GlobalVariable:
        break;
    }
    VariablesManager::events.RemoveChangeGlobal({this, &TextVariable::OnUpdateVariable}, variable.GetVariableID());
}

void TextVariable::OnUpdateVariable(std::string_view variableID) {
    // The empty name is what an unset variable has, so it must not count as a match.
    if (!variableID.empty() && variableID == variable.GetVariableID()) UpdateText();
}

void TextVariable::OnUpdateList(std::int32_t, const Boxed&, const Boxed&) {
    UpdateText();
}

void TextVariable::OnEnabled() {
    UpdateText();
    SubscribeOnChange();
}

void TextVariable::OnDisabled() {
    // While quitting the handler stays registered; OnDestroyed removes it.
    if (exitingApplication) return;
    UpdateText();
    UnsubscribeOnChange();
}

void TextVariable::OnDestroyed() {
    // Even while quitting: the notifications outlive the widget, and a hook that runs later in the teardown
    // may still write a local variable.
    UnsubscribeOnChange();
}

void TextVariable::OnQuit() {
    exitingApplication = true;
}

} // namespace Tavrin::Variables
