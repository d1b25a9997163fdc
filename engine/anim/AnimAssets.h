#pragma once

namespace eng {

class ResourceLoader;

/// Lets `{"asset": PATH}` fields name animation clips, avatar masks and controllers (content/res/PATH.json). A file
/// with faults is not loaded: each fault is logged as an error in the current World's log, "FILE: /pointer:
/// message", and the field that named it is refused.
void RegisterAnimAssetLoaders(ResourceLoader& loader);

} // namespace eng
