/*
 * Keeps a widget's text in step with the current language by registering UpdateText with the
 * manager's change event. Registrations form a stack: creation and each enabling push one,
 * disabling and destruction each pop one. A widget created, enabled, disabled and destroyed once
 * thus goes from two entries back to none.
 */
#include "framework/localization/TextLocalized.h"

#include "framework/localization/LocalizationManager.h"

#include "engine/core/World.h"

namespace Tavrin::Localization {

void TextLocalized::UpdateText() {
    if (locString.content.empty()) return;
    std::string shown = locString.GetText();
    // Stops an unchanged text from raising uiTextChanged. When two registrations are active, a
    // language change calls this twice and the second call ends here.
    if (shown == text) return;
    text = std::move(shown);
    GetWorld().Events().uiTextChanged.Invoke(*this, text);
}

void TextLocalized::ChangeKey(const std::string& textKey) {
    locString.content = textKey;
    UpdateText();
}

void TextLocalized::Listen() {
    if (LocalizationManager* manager = LocalizationManager::Instance())
        listening_.emplace_back(eng::Ref<LocalizationManager>(manager),
                                manager->onChangeLanguage.Add(*this, [this] { UpdateText(); }));
}

void TextLocalized::StopListeningOnce() {
    if (exitingApplication || listening_.empty()) return;
    // Copied out by value, since pop_back destroys the entry the names would otherwise refer to.
    const auto [registeredWith, id] = listening_.back();
    listening_.pop_back();
    // Only a manager that still exists: one that is gone took its registrations with it, and none is made here.
    if (LocalizationManager* manager = registeredWith.Get()) manager->onChangeLanguage.Remove(id);
}

void TextLocalized::OnCreated() {
    Text::OnCreated();
    UpdateText();
    Listen();
}

void TextLocalized::OnEnabled() {
    Text::OnEnabled();
    Listen();
    UpdateText();
}

void TextLocalized::OnDisabled() {
    Text::OnDisabled();
    StopListeningOnce();
}

void TextLocalized::OnDestroyed() {
    Text::OnDestroyed();
    StopListeningOnce();
}

void TextLocalized::OnQuit() {
    Text::OnQuit();
    exitingApplication = true;
}

} // namespace Tavrin::Localization
