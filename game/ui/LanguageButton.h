#pragma once

#include "game/ui/SettingWidget.h"

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

/// A button that switches every text to the next language the localisation database lists (its Button binds Next)
/// and remembers the choice; `label` names the current language in its own words, so that a player who landed in
/// a language they cannot read still finds their own.
class LanguageButton : public SettingWidget {
public:
    eng::Ref<eng::Text> label;

    template <class V> void Fields(V& v) { v("label", label); }
    static void Operations(eng::BindableOperations& ops) { ops("Next", &LanguageButton::Next); }

    void Next();

protected:
    void Refresh() override;
};
