/*
 * Copies a component's fields by recording them from the source and replaying the recording into
 * the copy. The type's visitFields drives both passes, so values and fields line up by order.
 * CloneContext turns recorded indices back into pointers and swaps those found in the CloneMap for
 * their copies, so the map must already hold every copied object and component when fields are
 * copied.
 */
#include "engine/scene/CloneVisitor.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/FieldRecord.h"

namespace eng {

namespace {

/// Points captured references at the copies where the map knows them, at their old targets elsewhere.
class CloneContext final : public FieldReplayContext {
public:
    CloneContext(const FieldCapture& capture, const CloneMap& map, const AssetResolver* assets)
        : capture_(capture), map_(map), assets_(assets) {}

    void Resolve(const RefTarget& t, SceneObject*& object, Component*& component) override {
        // A negative index stands for null, which stays null through the map lookups below.
        object = t.object >= 0 ? capture_.objects[static_cast<std::size_t>(t.object)] : nullptr;
        component = t.component >= 0 ? capture_.components[static_cast<std::size_t>(t.component)] : nullptr;
        if (auto it = map_.objects.find(object); object && it != map_.objects.end()) object = it->second;
        if (auto it = map_.components.find(component); component && it != map_.components.end()) component = it->second;
    }
    // Asked only for a template captured with a path but no prototype; the copy then has the path
    // alone.
    std::shared_ptr<SceneObject> LoadTemplate(const std::string&) override { return nullptr; }
    std::shared_ptr<Asset> FindAsset(std::string_view type, const std::string& path) override {
        return assets_ && *assets_ ? (*assets_)(type, path) : nullptr;
    }

private:
    const FieldCapture& capture_;
    const CloneMap& map_;
    const AssetResolver* assets_;
};

} // namespace

void CopyFields(Component& from, Component& to, const TypeInfo& type, const CloneMap& map,
                const AssetResolver* assets) {
    if (!type.visitFields) return;
    FieldCapture capture;
    type.visitFields(from, capture);
    CloneContext context(capture, map, assets);
    // The replay reads the captured values in place, so the capture must be complete by now and
    // stay unchanged until the replay ends.
    FieldReplay replay(capture.values.data(), capture.values.size(), context);
    type.visitFields(to, replay);
    Log& log = to.GetWorld().GetLog();
    if (!replay.Matched())
        log.Warning("Clone of '{}': fields of {} differ between original and copy from '{}' on; the rest keep "
                    "their defaults",
                    from.Object().Path(), type.name, replay.MismatchedField());
    for (const std::string& path : replay.UnresolvedAssets())
        log.Warning("Clone of '{}': asset '{}' of {} could not be found again; the copy holds none",
                    from.Object().Path(), path, type.name);
}

} // namespace eng
