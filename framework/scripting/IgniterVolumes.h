#pragma once

#include "framework/scripting/Igniter.h"
#include "framework/scripting/IgniterRules.h"
#include "framework/variables/VariableProperty.h"

#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactHooks.h"

#include <string>

namespace Tavrin::Core {

/// Base of the igniters that hear their object's trigger volumes and collisions. `otherCollider`, when set,
/// limits them to the colliders of that collider's object.
class IgniterContact : public Igniter, public eng::ContactHooks {
protected:
    /// Whether `other` passes the filter (no filter: every collider).
    static bool Passes(const eng::Ref<eng::Collider>& filter, const eng::Collider& other);
    /// Makes sure the object can hear its trigger volumes: without a rigid body it gets a kinematic one.
    void EnsureKinematicBody();
    /// Game time now, in seconds.
    float Now() const;
};

/// A contact igniter that records what happened: its own object into storeSelf and the other collider's object
/// into storeCollider (global references by default), with no invoker for the writes.
class IgniterContactStores : public IgniterContact {
public:
    Variables::VariableProperty storeSelf;
    Variables::VariableProperty storeCollider;

    template <class V> void StoreFields(V& v) {
        v("storeSelf", storeSelf);
        v("storeCollider", storeCollider);
    }

protected:
    void StoreSelfAndOther(eng::Collider& other);
};

/// Fires with the player's object when a collider of the player's object enters the volume.
class IgniterPlayerEnter : public IgniterContact {
public:
    void OnTriggerEnter(eng::Collider& other) override;
};

/// Fires with the player's object when a collider of the player's object leaves the volume.
class IgniterPlayerExit : public IgniterContact {
public:
    void OnTriggerExit(eng::Collider& other) override;
};

/// Fires with the player's object when `keyCode` goes down while the player is inside the volume.
class IgniterPlayerEnterPressKey : public IgniterContact {
public:
    eng::KeyCode keyCode = eng::KeyCode::E;
    bool playerInside = false;

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void OnUpdate() override;

    template <class V> void Fields(V& v) { v("keyCode", keyCode); }

private:
    eng::Ref<eng::SceneObject> player_;
};

/// Fires with the collider's object once the player has stayed inside longer than the duration (StayRule).
class IgniterPlayerStayTimeout : public IgniterContact {
public:
    StayRule stay;

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerStay(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

    template <class V> void Fields(V& v) { v("duration", stay.duration); }
};

/// Fires with the collider's object when a collider (or only otherCollider's object's) enters the volume. Every
/// entry writes its own object into storeSelf and the collider's object into storeCollider, before the filter.
class IgniterTriggerEnter : public IgniterContactStores {
public:
    eng::Ref<eng::Collider> otherCollider;

    void OnFirstFrame() override { EnsureKinematicBody(); }
    void OnTriggerEnter(eng::Collider& other) override;

    template <class V> void Fields(V& v) {
        v("otherCollider", otherCollider);
        StoreFields(v);
    }
};

/// Fires with the collider's object when a collider whose tag equals objectWithTag enters the volume. Every
/// entry writes the two stores, before the tag test.
class IgniterTriggerEnterTag : public IgniterContactStores {
public:
    std::string objectWithTag;

    void OnFirstFrame() override { EnsureKinematicBody(); }
    void OnTriggerEnter(eng::Collider& other) override;

    template <class V> void Fields(V& v) {
        v("objectWithTag", objectWithTag);
        StoreFields(v);
    }
};

/// Fires with the collider's object when a collider (or only otherCollider's object's) leaves the volume; writes
/// the two stores only when it fires.
class IgniterTriggerExit : public IgniterContactStores {
public:
    eng::Ref<eng::Collider> otherCollider;

    void OnFirstFrame() override { EnsureKinematicBody(); }
    void OnTriggerExit(eng::Collider& other) override;

    template <class V> void Fields(V& v) {
        v("otherCollider", otherCollider);
        StoreFields(v);
    }
};

/// Fires with the collider's object when a collider leaves the volume and objectWithTag is empty or its tag;
/// writes the two stores only when it fires.
class IgniterTriggerExitTag : public IgniterContactStores {
public:
    std::string objectWithTag;

    void OnFirstFrame() override { EnsureKinematicBody(); }
    void OnTriggerExit(eng::Collider& other) override;

    template <class V> void Fields(V& v) {
        v("objectWithTag", objectWithTag);
        StoreFields(v);
    }
};

/// Fires with the collider's object once a collider (or only otherCollider's object's) has stayed inside longer
/// than the duration (StayRule); writes the two stores when it fires.
class IgniterTriggerStayTimeout : public IgniterContactStores {
public:
    eng::Ref<eng::Collider> otherCollider;
    StayRule stay;

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerStay(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

    template <class V> void Fields(V& v) {
        v("otherCollider", otherCollider);
        v("duration", stay.duration);
        StoreFields(v);
    }
};

/// Fires with the other object when a collision begins (with otherCollider's object only, when set), after
/// writing its own object into storeSelf and the other into storeCollider (with no invoker for the writes).
class IgniterCollisionEnter : public IgniterContactStores {
public:
    eng::Ref<eng::Collider> otherCollider;

    void OnCollisionBegin(eng::Collider& other) override;

    template <class V> void Fields(V& v) {
        v("otherCollider", otherCollider);
        StoreFields(v);
    }
};

/// Fires with the other object when a collision begins with an object whose tag equals withTag, after writing
/// the two stores as IgniterCollisionEnter.
class IgniterCollisionEnterTag : public IgniterContactStores {
public:
    std::string withTag;

    void OnCollisionBegin(eng::Collider& other) override;

    template <class V> void Fields(V& v) {
        v("withTag", withTag);
        StoreFields(v);
    }
};

/// Despite its name, fires when a collision begins, not when it ends: level scripts were authored against that
/// behaviour, so it is kept on purpose. Filtered as IgniterCollisionEnter.
class IgniterCollisionExit : public IgniterCollisionEnter {};

/// Despite its name, fires when a collision with a tagged object begins, not when it ends; kept on purpose, as
/// IgniterCollisionExit.
class IgniterCollisionExitTag : public IgniterCollisionEnterTag {};

} // namespace Tavrin::Core
