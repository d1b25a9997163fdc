/*
 * Loads the general settings and hands out their storage provider, which is fetched on first need
 * unless one was set before.
 */
#include "framework/core/DatabaseGeneral.h"

#include "engine/core/World.h"
#include "engine/scene/ResourceLoader.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::DatabaseGeneral::GENERAL_SCREEN_SPACE>() {
    // The numbers repeat those of the enum in the header, so change both together.
    static const EnumInfo info{"DatabaseGeneral.GENERAL_SCREEN_SPACE",
                               {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpaceCamera", 2}}};
    return info;
}

namespace Tavrin::Core {

std::shared_ptr<DatabaseGeneral> DatabaseGeneral::Load() {
    return LoadDatabase<DatabaseGeneral>(false);
}

std::shared_ptr<IDataProvider> DatabaseGeneral::GetDataProvider() {
    if (!provider) {
        eng::World* world = eng::World::Current();
        eng::ResourceLoader* resources = world != nullptr ? world->GetService<eng::ResourceLoader>() : nullptr;
        if (resources != nullptr) {
            // Registered before the request below, which names this asset type.
            IDataProvider::RegisterLoader(*resources);
            provider.path = std::string(PROVIDER_PATH);
            // An asset of another type casts to null, which the caller then receives.
            provider.asset = std::dynamic_pointer_cast<IDataProvider>(
                resources->LoadAsset(IDataProvider::ASSET_TYPE, PROVIDER_PATH));
        }
    }
    return provider.asset;
}

void DatabaseGeneral::ChangeDataProvider(std::shared_ptr<IDataProvider> newProvider) {
    if (!newProvider) return;
    // Read before the move, which leaves newProvider empty.
    provider.path = newProvider->path;
    provider.asset = std::move(newProvider);
}

} // namespace Tavrin::Core
