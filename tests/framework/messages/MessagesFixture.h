#pragma once

#include "framework/messages/MessageAnimation.h"
#include "framework/messages/RegisterMessagesTypes.h"

#include "framework/core/CoroutinesManager.h"
#include "framework/core/HookCamera.h"
#include "framework/core/IAction.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/scene/ResourceLoader.h"

#include "tests/support/WorldFixture.h"

#include <memory>
#include <string>

namespace test {

/// The shipped message templates (or those of tests/framework/messages/fixtures/<root>), an audio system that
/// records what plays, and a main camera with its hook at the origin looking along +z.
class MessagesFixture : public WorldFixture {
protected:
    explicit MessagesFixture(const std::string& root = "content")
        : audio(W()), resources(root == "content" ? root : "tests/framework/messages/fixtures/" + root),
          log(W().GetLog()) {
        Tavrin::RegisterMessagesTypes();
        W().SetService<eng::ResourceLoader>(&resources);
        auto& object = W().CreateObject("Camera");
        camera = &object.AddComponent<eng::Camera>();
        object.AddComponent<Tavrin::Core::HookCamera>();
    }
    ~MessagesFixture() override { W().SetService<eng::ResourceLoader>(nullptr); }

    /// Runs `action` as an action list does: its instant form, then, when that is not done, its resumable form on
    /// the routine host. The handle is empty when the instant form finished.
    eng::RoutineHandle Run(Tavrin::Core::IAction& action, eng::SceneObject* invoker = nullptr) {
        if (action.InstantExecute(invoker, list, 0)) return {};
        return Tavrin::Core::CoroutinesManager::Instance()->StartRoutine(action.Execute(invoker, list, 0),
                                                                         action.shared_from_this());
    }
    eng::NullAudioBackend& Record() { return static_cast<eng::NullAudioBackend&>(audio.Backend()); }
    /// Real seconds since the World began.
    double RealTime() const { return world->GetTime().realTime; }

    eng::AudioSystem audio;
    eng::ResourceLoader resources;
    eng::LogCapture log;
    eng::Camera* camera = nullptr;
    Tavrin::Core::ActionArray list;
};

} // namespace test
