#include "engine/anim/AnimAssets.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AvatarMask.h"
#include "engine/core/World.h"
#include "engine/scene/ResourceLoader.h"

#include <string>
#include <vector>

namespace eng {

namespace {

/// The loader has no log of its own; the run it serves does.
void Report(const std::vector<std::string>& errors) {
    if (World* world = World::Current())
        for (const std::string& e : errors)
            world->GetLog().Error("{}", e);
}

template <class T> std::shared_ptr<Asset> LoadLogged(ResourceLoader& loader, std::string_view path) {
    std::vector<std::string> errors;
    std::shared_ptr<T> asset = T::Load(loader, path, errors);
    // A file that is not there is for the field's own error ("no asset at ..."); one that is there and wrong is
    // reported here, with its place.
    if (!asset && !(errors.size() == 1 && errors.front().ends_with(": no such file"))) Report(errors);
    return asset;
}

} // namespace

void RegisterAnimAssetLoaders(ResourceLoader& loader) {
    loader.RegisterAssetLoader(std::string(AnimationClip::ASSET_TYPE), LoadLogged<AnimationClip>);
    loader.RegisterAssetLoader(std::string(AvatarMask::ASSET_TYPE), LoadLogged<AvatarMask>);
    loader.RegisterAssetLoader(std::string(AnimatorController::ASSET_TYPE), LoadLogged<AnimatorController>);
}

} // namespace eng
