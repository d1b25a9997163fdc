#pragma once

#include "framework/variables/NumberProperty.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Tavrin::Core {

/// Shows a profile's number and the date of its last save in two text widgets, and refreshes them whenever that
/// profile is saved.
class GameProfileUI : public eng::Behavior {
public:
    /// The profile shown, taken to the nearest whole number (halves to the even one).
    Variables::NumberProperty profile{1.0f};
    eng::Ref<eng::Text> textProfile;
    /// The number's composite format: "{0}", or "{0:00}" / "{0:D2}" for at least that many digits.
    std::string formatProfile = "{0:00}";
    eng::Ref<eng::Text> textDate;
    /// The date's pattern (eng::DateTime::Format).
    std::string formatDate = "dd/MM/yyyy HH:mm";

    /// Shows the profile, unless `updateProfile` is another one (-1: any).
    void UpdateUI(std::int32_t updateProfile);

    /// `format` with each "{0}" or "{0:pattern}" replaced by `value` ("{{" and "}}" stand for braces).
    static std::string FormatNumber(std::string_view format, std::int32_t value);

    void OnFirstFrame() override;
    void OnDestroyed() override;

    template <class V> void Fields(V& v) {
        v("profile", profile);
        v("textProfile", textProfile);
        v("formatProfile", formatProfile);
        v("textDate", textDate);
        v("formatDate", formatDate);
    }

private:
    void Show(eng::Text& widget, std::string text);

    bool subscribed_ = false;
};

} // namespace Tavrin::Core
