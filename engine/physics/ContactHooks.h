#pragma once

namespace eng {

class Collider;

/// The contact hooks of a behaviour. A Behavior that also derives from ContactHooks is told of the contacts of
/// every collider on its own object, in the fixed step in which they are found, while it is enabled on an object
/// active in the hierarchy. `other` is the collider on the other side. In an exit or end caused by its leaving
/// (disabled, switched off, destroyed) it may be destroyed and its object freed: the object, its name and its
/// transform stay readable for the call, but the object has no components any more.
///
/// Which pairs make contacts, and in which order the hooks run, is told by PhysicsWorld. An exception escaping a
/// hook is logged with the behaviour's object and ends only that call.
class ContactHooks {
public:
    virtual ~ContactHooks() = default;

    /// `other` began to overlap a collider of this object, one of the two a trigger.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    /// Every fixed step after the enter while the two still overlap.
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    /// They no longer overlap, or one of them left the physics world.
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    /// `other` began to touch a collider of this object, neither a trigger.
    virtual void OnCollisionBegin(Collider& other) { (void)other; }
    /// They no longer touch, or one of them left the physics world.
    virtual void OnCollisionEnd(Collider& other) { (void)other; }
};

} // namespace eng
