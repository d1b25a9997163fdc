#pragma once

#include "framework/localization/LocString.h"

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <string>
#include <utility>
#include <vector>

namespace Tavrin::Localization {

class LocalizationManager;

/// A text widget that shows a LocString in the current language: it re-reads its text when created, each
/// time it is enabled and on every language change while it exists. An empty content leaves the widget's
/// own text alone.
class TextLocalized : public eng::Text {
public:
    LocString locString{"My Text..."};
    /// Set when the application begins to quit, so the shutdown leaves the manager alone.
    bool exitingApplication = false;

    /// Shows `locString.GetText()`; nothing for an empty content.
    void UpdateText();
    /// For interface events: the content becomes `textKey` (the translation key stays), then UpdateText.
    void ChangeKey(const std::string& textKey);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnQuit() override;

    template <class V> void Fields(V& v) { v("locString", locString); }

private:
    void Listen();
    /// Removes the latest registration: one per disabling or destruction, as many as were added.
    void StopListeningOnce();

    /// Each registration: the manager it was made with and the id that removes it.
    std::vector<std::pair<eng::Ref<LocalizationManager>, int>> listening_;
};

} // namespace Tavrin::Localization
