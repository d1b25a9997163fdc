#include "game/ads/ShowAdsAndLoadSceneAfter.h"

#include "game/common/ConfigurationError.h"

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace Tavrin::Core {

void ShowAdsAndLoadSceneAfter::AfterAd() {
    // A scene that cannot be loaded is logged by the manager; the current one then stays.
    (void)Require(GetWorld().GetService<eng::SceneManager>(), *this, "ShowAdsAndLoadSceneAfter", "no scene manager")
        .LoadScene(sceneName);
}

} // namespace Tavrin::Core
