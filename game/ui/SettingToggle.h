#pragma once

#include "game/ui/GameSettings.h"
#include "game/ui/SettingWidget.h"

#include "framework/localization/LocString.h"

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

/// A button that flips one on-off setting (its Button binds Toggle) and shows it: `label` reads onText or offText
/// in the current language and `image` takes onColor or offColor.
class SettingToggle : public SettingWidget {
public:
    GameSettings::Flag setting = GameSettings::Flag::InvertAim;
    eng::Ref<eng::Text> label;
    eng::Ref<eng::Image> image;
    Tavrin::Localization::LocString onText{"On"};
    Tavrin::Localization::LocString offText{"Off"};
    eng::Color onColor{0.18f, 0.62f, 0.27f, 1.0f};
    eng::Color offColor{0.3f, 0.32f, 0.36f, 1.0f};

    template <class V> void Fields(V& v) {
        v("setting", setting);
        v("label", label);
        v("image", image);
        v("onText", onText);
        v("offText", offText);
        v("onColor", onColor);
        v("offColor", offColor);
    }
    static void Operations(eng::BindableOperations& ops) { ops("Toggle", &SettingToggle::Toggle); }

    /// Stores the opposite of the stored value.
    void Toggle();

protected:
    void Refresh() override;
};

template <> const eng::EnumInfo& eng::EnumOf<GameSettings::Flag>();
