#pragma once

#include "framework/core/Singleton.h"
#include "framework/core/TavrinStandaloneInputModule.h"

#include "engine/core/Ref.h"

namespace eng {
class Scene;
class SceneManager;
enum class LoadSceneMode;
} // namespace eng

namespace Tavrin::Core {

/// Makes sure exactly one interface event system exists, driven by the framework's own input module, that the
/// main camera carries the camera hook and the pointer raycasters through which scene objects are found under a
/// pointer, and answers which object is under a pointer and whether that is an interface element.
///
/// When made, it destroys the first event system and the first standalone input module it finds in the loaded
/// scenes and puts its own on its object, keeping the old event system's first selection. At every scene load
/// (and through RequireInit) it hooks a camera when none is hooked and adds the raycasters it lacks.
class EventSystemManager : public Singleton<EventSystemManager> {
public:
    /// The module on the manager's own object.
    eng::Ref<TavrinStandaloneInputModule> inputModule;

    /// Does nothing; `Instance()->Wakeup()` makes sure the manager exists.
    void Wakeup() {}
    /// The object under pointer `pointerID` (-1 for the mouse, else a finger id), as the input module sees it.
    eng::SceneObject* GetPointerObject(int pointerID) const;
    /// Whether there is an object under that pointer and it is an interface element (it has a UiRect).
    bool IsPointerOverUI(int pointerID) const;
    /// What each scene load does: a camera hook when there is none (the object tagged "MainCamera", else the first
    /// camera in the loaded scenes; nothing without a camera), then the 3-D and the 2-D pointer raycaster on the
    /// hooked camera's object when it has none.
    void RequireInit();

    void OnCreate() override;
    void OnDestroyed() override;

private:
    void RequireCamera();
    void OnSceneLoaded(eng::Scene& scene, eng::LoadSceneMode mode);

    eng::SceneManager* scenes_ = nullptr; // whose sceneLoaded this listens to
    int sceneLoadedId_ = 0;
};

} // namespace Tavrin::Core
