#pragma once

namespace eng {

class ResourceLoader;

/// Teaches `loader` to load AudioClip assets: resource path "sounds/shot" names `<content>/res/sounds/shot.wav`,
/// and the clip is named after the last segment ("shot"). A file that cannot be decoded gives no asset and logs
/// an error naming the file in the current World's log.
void RegisterAudioAssetLoader(ResourceLoader& loader);

} // namespace eng
