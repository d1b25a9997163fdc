#pragma once

#include "framework/core/IDataProvider.h"
#include "framework/core/IDatabase.h"
#include "framework/core/TouchStickMode.h"

#include "engine/core/Fields.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Tavrin::Core {

/// General settings of the framework: message and touch-stick templates, the storage provider, whether saves
/// record the loaded scenes, and the output groups of the audio channels. Defaults are those of a new asset.
class DatabaseGeneral : public IDatabase {
public:
    static constexpr std::string_view ASSET_TYPE = "DatabaseGeneral";
    /// Resource path of the default storage provider.
    static constexpr std::string_view PROVIDER_PATH = "Tavrin/provider.tavrin.default";

    /// How the framework's own screen overlays are drawn.
    enum class GENERAL_SCREEN_SPACE : std::int32_t {
        ScreenSpaceOverlay = 0,
        ScreenSpaceCamera = 1,
        WorldSpaceCamera = 2
    };

    GENERAL_SCREEN_SPACE generalRenderMode = GENERAL_SCREEN_SPACE::ScreenSpaceOverlay;
    eng::TemplateRef templateSimpleMessage;
    eng::TemplateRef templateFloatingMessage;
    eng::TemplateRef templateTouchstick;
    /// Show the touch stick also when running in the editor.
    bool forceDisplayInEditor = false;
    TouchStickMode touchstickMode = TouchStickMode::Continuous;
    /// Whether saves record the loaded scenes.
    bool saveScenes = true;
    /// Editor toolbar position; no run-time effect.
    float toolbarPositionX = 10.0f;
    float toolbarPositionY = 10.0f;
    /// Output groups of the music, sound and voice channels, by name until the audio layer has mixer groups.
    std::string musicAudioMixer;
    std::string soundAudioMixer;
    std::string voiceAudioMixer;

    /// `LoadDatabase<DatabaseGeneral>()`: the asset, or a default one when there is none.
    static std::shared_ptr<DatabaseGeneral> Load();

    /// The storage provider; when none is set, the one at PROVIDER_PATH is loaded and kept (null when absent).
    std::shared_ptr<IDataProvider> GetDataProvider();
    /// Replaces the provider; null is ignored.
    void ChangeDataProvider(std::shared_ptr<IDataProvider> newProvider);

    void VisitFields(eng::FieldVisitor& v) override { Fields(v); }
    template <class V> void Fields(V& v) {
        v("generalRenderMode", generalRenderMode);
        v("templateSimpleMessage", templateSimpleMessage);
        v("templateFloatingMessage", templateFloatingMessage);
        v("templateTouchstick", templateTouchstick);
        v("forceDisplayInEditor", forceDisplayInEditor);
        v("touchstickMode", touchstickMode);
        v("saveScenes", saveScenes);
        v("provider", provider);
        v("toolbarPositionX", toolbarPositionX);
        v("toolbarPositionY", toolbarPositionY);
        v("musicAudioMixer", musicAudioMixer);
        v("soundAudioMixer", soundAudioMixer);
        v("voiceAudioMixer", voiceAudioMixer);
    }

private:
    eng::AssetRef<IDataProvider> provider;
};

} // namespace Tavrin::Core

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::DatabaseGeneral::GENERAL_SCREEN_SPACE>();
