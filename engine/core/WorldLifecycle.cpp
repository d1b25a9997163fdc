/*
 * Walks object subtrees and drives their components through the hooks, with flags on objects and
 * components recording how far each has come. Activate works out the active flags, then calls
 * Create and Enable; Deactivate leads to Disable. Destruction has two steps: MarkDestroyed sets
 * flags and stops updates and routines, then Free or FreeComponent runs the last hooks and
 * unlinks. Destroy queues the second step for FlushDestroys, while DestroyImmediate does both in
 * one call. Hooks may change the world, so the loops that call them run over copied lists.
 */
#include "engine/core/World.h"

#include "engine/core/Guarded.h"

#include <algorithm>

// The lifecycle of objects and components: created, enabled and disabled, destroyed (marked at once, freed
// with their hooks at the end of the frame or at once).

namespace eng {

namespace {
// The largest size_t, which no index into objects_ reaches. In worldIndex_ it means the object has
// left the list, so a second free returns early.
constexpr std::size_t FREED = static_cast<std::size_t>(-1);

// Pre-order list of a subtree, kept alive by shared_ptrs so hooks that destroy cannot pull it away.
std::vector<std::shared_ptr<SceneObject>> Subtree(SceneObject& root) {
    std::vector<std::shared_ptr<SceneObject>> out;
    std::vector<Transform*> stack{&root.GetTransform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        out.push_back(t->Object().shared_from_this());
        const auto& ch = t->Children();
        // Pushed in reverse because the stack pops the last entry first: children A, B are pushed
        // as B, A, so the result is root, A, A's subtree, B.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            stack.push_back(*it);
    }
    return out;
}
} // namespace

void World::Create(Component& c) {
    if (c.created_ || c.destroyed_) return;
    // Set before the hook, so a hook that leads back here does not run OnCreated twice.
    c.created_ = true;
    Guarded(log_, "created", c, [&c] { c.OnCreated(); });
}

// Does not test whether the object is active; Activate does that before it calls.
void World::Enable(Behavior& b) {
    if (b.live_ || b.IsDestroyed() || !b.Enabled() || !b.created_) return;
    b.live_ = true;
    // A behavior past its first frame rejoins its phases directly. Any other is queued for its
    // first frame, unless it is waiting there already from an earlier enable.
    if (b.firstFrameDone_)
        phases_.Add(b);
    else if (!b.firstFramePending_)
        firstFrames_.Push(b);
    Guarded(log_, "enabled", b, [&b] { b.OnEnabled(); });
}

void World::Disable(Behavior& b) {
    if (!b.live_) return;
    b.live_ = false;
    phases_.Remove(b);
    Guarded(log_, "disabled", b, [&b] { b.OnDisabled(); });
}

void World::Activate(SceneObject& root) {
    auto objects = Subtree(root);
    // Flags first for the whole subtree, so hooks see the final state of the hierarchy.
    for (auto& o : objects) {
        // Parents come before children in the list, so the parent's flag is already new when a
        // child reads it. An active root, a child switched off and a grandchild switched on give
        // true, false, false.
        const Transform* p = o->GetTransform().Parent();
        o->activeInHierarchy_ = o->activeSelf_ && (p == nullptr || p->Object().activeInHierarchy_);
    }
    // While activation is held, this call changes only the flags and runs no hook.
    if (ActivationHeld()) return;
    for (auto& o : objects) {
        if (!o->activeInHierarchy_ || o->destroyed_) continue;
        auto comps = o->components_;
        for (auto& c : comps) {
            // Tested again for each component, because a hook run just before may have destroyed
            // it or switched the object off.
            if (c->destroyed_ || !o->activeInHierarchy_) continue;
            // OnCreated may disable the behavior or deactivate the object, so the conditions for
            // enabling are read after it.
            Create(*c);
            if (auto* b = dynamic_cast<Behavior*>(c.get()); b && b->Enabled() && !b->live_ && o->activeInHierarchy_)
                Enable(*b);
        }
    }
}

void World::Deactivate(SceneObject& root) {
    auto objects = Subtree(root);
    std::vector<std::shared_ptr<SceneObject>> turnedOff;
    for (auto& o : objects) {
        const Transform* p = o->GetTransform().Parent();
        bool now = o->activeSelf_ && (p == nullptr || p->Object().activeInHierarchy_);
        // Only objects that go from active to inactive get hooks; those that were already inactive
        // are left out.
        if (o->activeInHierarchy_ && !now) turnedOff.push_back(o);
        o->activeInHierarchy_ = now;
    }
    for (auto& o : turnedOff) {
        auto comps = o->components_;
        for (auto& c : comps) {
            auto* b = dynamic_cast<Behavior*>(c.get());
            if (!b) continue;
            // Comes before the live_ test, so routines of a behavior that was already disabled
            // stop too.
            routines_->StopHost(b);
            if (b->live_) Disable(*b);
        }
    }
}

// Calls no hook and leaves live_ alone, so that freeing can still tell which behaviors are owed
// OnDisabled.
void World::MarkDestroyed(SceneObject& root) {
    for (auto& o : Subtree(root)) {
        if (o->destroyed_) continue;
        o->destroyed_ = true;
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            if (auto* b = dynamic_cast<Behavior*>(c.get())) {
                phases_.Remove(*b);
                routines_->StopHost(b);
            }
        }
    }
}

void World::Destroy(SceneObject& object) {
    if (object.destroyed_) return;
    // Listeners hear of it before the flags change, and once for the root, not for each child.
    events_.objectDestroyed.Invoke(object);
    MarkDestroyed(object);
    pendingObjectFrees_.push_back(object.shared_from_this());
}

void World::Destroy(Component& component) {
    // The object points to its Transform without owning it through that pointer, and subtree walks
    // go through it, so it must not be freed alone.
    if (dynamic_cast<Transform*>(&component)) {
        log_.Error("The Transform of '{}' cannot be destroyed; destroy the object instead", component.Name());
        return;
    }
    if (component.destroyed_) return;
    component.destroyed_ = true;
    if (auto* b = dynamic_cast<Behavior*>(&component)) {
        phases_.Remove(*b);
        routines_->StopHost(b);
    }
    pendingComponentFrees_.push_back(component.shared_from_this());
}

void World::DestroyImmediate(SceneObject& object) {
    // Tests the index, not destroyed_, so an object already queued by Destroy can still be freed
    // now. FlushDestroys later finds it FREED and skips it.
    if (object.worldIndex_ == FREED) return;
    auto keep = object.shared_from_this();
    MarkDestroyed(object);
    Free(object);
}

// The caller must hold a shared_ptr to the component, since erasing it from the list may drop the
// last other reference.
void World::FreeComponent(Component& c) {
    if (auto* b = dynamic_cast<Behavior*>(&c); b && b->live_) {
        b->live_ = false;
        Guarded(log_, "disabled", c, [b] { b->OnDisabled(); });
    }
    if (c.created_) Guarded(log_, "destroyed", c, [&c] { c.OnDestroyed(); });
    SceneObject& o = c.Object();
    auto& list = o.components_;
    // Searched for only after the hooks, which may have changed the list and made an earlier
    // iterator invalid.
    auto it = std::find_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; });
    // Off its object now: a routine's pin may keep it in memory, but its object may go before it.
    c.freed_ = true;
    if (it != list.end()) list.erase(it);
}

void World::Free(SceneObject& root) {
    if (root.worldIndex_ == FREED) return;
    auto objects = Subtree(root);
    // Every OnDisabled in the subtree runs before the first OnDestroyed.
    for (auto& o : objects) {
        auto comps = o->components_;
        for (auto& c : comps) {
            auto* b = dynamic_cast<Behavior*>(c.get());
            if (b && b->live_) {
                b->live_ = false;
                Guarded(log_, "disabled", *c, [b] { b->OnDisabled(); });
            }
        }
    }
    for (auto& o : objects) {
        auto comps = o->components_;
        for (auto& c : comps)
            if (c->created_) Guarded(log_, "destroyed", *c, [&c] { c->OnDestroyed(); });
    }
    Transform& t = root.GetTransform();
    if (t.parent_) {
        auto& sib = t.parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), &t));
        t.parent_ = nullptr;
    } else {
        RemoveRoot(root);
    }
    // Links are cut while components_ is still filled, because GetTransform needs the Transform
    // that the next loop lets go of.
    for (auto& o : objects) {
        o->GetTransform().children_.clear();
        o->GetTransform().parent_ = nullptr;
        ReleaseObject(*o);
    }
    // Components go with their objects now; a routine's pin may keep one allocated a little longer.
    for (auto& o : objects) {
        for (auto& c : o->components_)
            c->freed_ = true;
        o->components_.clear();
    }
}

// If A's OnDestroyed destroys B, round one frees A and round two frees B. The limit of 64 rounds
// stops hooks that destroy without end; what remains stays queued for the next call.
void World::FlushDestroys() {
    // Hooks run here may destroy more; loop until nothing is left, each round over a snapshot.
    for (int round = 0; round < 64 && (!pendingComponentFrees_.empty() || !pendingObjectFrees_.empty()); ++round) {
        auto comps = std::move(pendingComponentFrees_);
        // A moved-from vector has no promised contents, so it is emptied before hooks add to it.
        pendingComponentFrees_.clear();
        for (auto& c : comps)
            if (!c->freed_) FreeComponent(*c);
        auto objs = std::move(pendingObjectFrees_);
        pendingObjectFrees_.clear();
        for (auto& o : objs)
            Free(*o);
    }
    phases_.Compact();
}

// Fills the gap with the last object instead of shifting the rest: with five objects, releasing
// index 1 moves the one at index 4 there and sets its worldIndex_ to 1. The order of objects_
// therefore changes. The caller must hold a shared_ptr to the object.
void World::ReleaseObject(SceneObject& o) {
    if (o.worldIndex_ == FREED) return;
    std::size_t i = o.worldIndex_;
    o.worldIndex_ = FREED;
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->worldIndex_ = i;
    }
    objects_.pop_back();
}

} // namespace eng
