#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <cassert>
#include <fmt/format.h>

namespace Tavrin::Core {

/// True once the current World has begun to quit (or is being torn down); false without a World.
bool ApplicationIsQuitting();

/// A manager's "application is quitting" flag. It reads true once the manager's own quit hook has set it,
/// and also as soon as the application's quit has begun, so a manager type that was never created reports
/// exiting too and late callers in destruction hooks skip it.
class ExitingFlag {
public:
    ExitingFlag& operator=(bool value) {
        set_ = value;
        return *this;
    }
    operator bool() const { return set_ || ApplicationIsQuitting(); } // NOLINT(google-explicit-constructor)

private:
    bool set_ = false;
};

/// Base of the framework's managers: one instance per manager type T (T derives from Singleton<T>), made on
/// first access on an object of its own named "{full type name}(singleton)" and kept across scene loads,
/// or adopted from the loaded scenes when one is already there. T must be registered in the TypeRegistry.
/// Subclasses that override OnQuit or OnDestroyed call the base version.
template <class T> class Singleton : public eng::Behavior {
public:
    /// Set when the application begins to quit; see ExitingFlag. Reset with the World.
    static inline ExitingFlag IS_EXITING;

    /// The shared instance: the one stored, else an active one found in the loaded scenes, else a new one.
    /// Null while quitting (nothing is made then) or without a World. Never a destroyed manager.
    static T* Instance();

    /// The same flag, for the manager's own use.
    bool isExiting() const { return IS_EXITING; }
    /// Does nothing; `Instance()->WakeUp()` makes sure the manager exists.
    void WakeUp() {}

    /// Runs once on a manager that Instance created (not on an adopted one). Overrides call the base first.
    virtual void OnCreate() {}
    /// Whether a created manager is kept across scene loads.
    virtual bool ShouldNotDestroyOnLoad() { return true; }

    void OnQuit() override { IS_EXITING = true; }
    void OnDestroyed() override {
        // Only this instance: a newer one may have been made after this one was marked destroyed.
        if (instance_.Address() == static_cast<const T*>(this)) instance_.Reset();
    }

protected:
    Singleton() { (void)&RESET; }

private:
    static void Reset() {
        instance_.Reset();
        IS_EXITING = false;
    }

    static inline eng::Ref<T> instance_;
    static inline eng::StaticReset RESET{&Singleton::Reset};
};

template <class T> T* Singleton<T>::Instance() {
    (void)&RESET;
    if (T* existing = instance_.Get()) return existing;
    eng::World* world = eng::World::Current();
    if (IS_EXITING || world == nullptr) return nullptr;

    // With several instances in the scenes the first one found is kept; the others are left alone.
    if (T* found = world->FindFirst<T>()) {
        instance_ = eng::Ref<T>(found);
        return found;
    }

    const eng::TypeInfo& type = eng::TypeOf<T>();
    assert(type.name != "Component" && "register the manager type before using it");
    eng::SceneObject& object = world->CreateObject(fmt::format("{0}(singleton)", type.fullName));
    // The hooks run once the instance is stored, so a manager reaching for itself while it starts finds
    // itself instead of making a second one.
    eng::ActivationHold hold(*world);
    T& created = object.AddComponent<T>();
    hold.Release();
    instance_ = eng::Ref<T>(&created);
    world->Activate(object);
    if (created.IsDestroyed()) return nullptr;
    created.OnCreate();
    if (created.ShouldNotDestroyOnLoad() && !object.IsDestroyed()) world->KeepAcrossLoads(object);
    return instance_.Get();
}

} // namespace Tavrin::Core
