#pragma once

#include "framework/core/SaveRecord.h"

#include "engine/core/Routine.h"

#include <any>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
enum class LoadSceneMode;
} // namespace eng

namespace Tavrin::Core {

/// The scenes open now: the one loaded singly and those added to it, in load order. Saved as "scenes-data" when
/// DatabaseGeneral::saveScenes is on, and reopened by a load.
class ScenesData {
public:
    static constexpr std::string_view RECORD_NAME = "ScenesData";
    static constexpr std::string_view UNIQUE_NAME = "scenes-data";

    std::string mainScene;
    std::vector<std::string> additiveScenes;

    ScenesData() = default;
    explicit ScenesData(std::string main) : mainScene(std::move(main)) {}

    /// An additive load appends `name`; a single load makes it the main scene and empties the additive ones.
    void Add(std::string_view name, eng::LoadSceneMode mode);
    /// Removes the first additive scene of that name.
    void Remove(std::string_view name);

    std::string GetUniqueName() const { return std::string(UNIQUE_NAME); }
    static const SaveRecordType& GetSaveDataType() { return SaveRecordType::Of<ScenesData>(); }
    /// Itself, as a copy.
    std::any GetSaveData() const { return *this; }
    /// The active scene as the main one, no additive ones.
    void ResetData();
    /// Resumable: opens `record`'s main scene alone, waits a frame, then adds each of its additive scenes, waiting a
    /// frame after each; then takes the record's scenes as its own. A scene that does not load is logged by the
    /// scene manager and skipped. `record` is copied in; this object must outlive the routine (it is the manager's).
    eng::Routine OnLoad(ScenesData record);

    template <class V> void Fields(V& v) {
        v("mainScene", mainScene);
        v("additiveScenes", additiveScenes);
    }
};

} // namespace Tavrin::Core
