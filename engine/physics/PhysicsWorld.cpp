#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Guarded.h"
#include "engine/core/World.h"
#include "engine/physics/BodySimulation.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/ContactHooks.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeQueries.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace eng {

namespace {

// Colliders made since the tree was last built over all its leaves, at which the next sync builds it again: at
// least this many, and at least a quarter of the tree.
constexpr std::size_t REBUILD_AT_LEAST = 64;
// Leaves below which the top-down build of the tree stops splitting and pairs them bottom-up. Bottom-up pairing
// costs the cube of this per group: with Bullet's default of 128, building a scene of 100,000 colliders took the
// better part of a second.
constexpr int TOP_DOWN_LEAVES = 4;
// Bullet's pools for contact manifolds and pair algorithms, which only a dynamics step would use; its defaults
// (4096 of each) cost every World megabytes written at creation. Past the pools Bullet allocates as needed.
constexpr int POOL_SIZE = 16;
// How far ahead the once-a-frame look at every collider's fields asks for the memory it will read: colliders lie
// scattered, and a cache miss per collider is most of what the look costs.
constexpr std::size_t PREFETCH_AHEAD = 8;

btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = POOL_SIZE;
    info.m_defaultMaxCollisionAlgorithmPoolSize = POOL_SIZE;
    return info;
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}

// What a collider's shape was built from, compared bit for bit.
struct FieldsKey {
    std::array<float, 3> shape{};
    Vector3 center;
    bool isTrigger = false;

    static FieldsKey Of(const Collider& c, std::array<float, 3> shape) { return {shape, c.center, c.isTrigger}; }
    bool Same(const FieldsKey& o) const {
        return std::memcmp(shape.data(), o.shape.data(), sizeof(float) * 3) == 0 &&
               std::memcmp(&center, &o.center, sizeof(Vector3)) == 0 && isTrigger == o.isTrigger;
    }
};

bool SameSize(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && Vector3::ExactlyEqual(a.halfExtents, b.halfExtents) && a.radius == b.radius &&
           a.halfSegment == b.halfSegment && a.axis == b.axis;
}

// A collider found by a query and what it is sorted by.
struct Found {
    Collider* collider;
    float key; // distance along the ray, or squared distance of the centres
    std::uint64_t id;
    bool operator<(const Found& o) const { return key < o.key || (key == o.key && id < o.id); }
};

// The unit direction and the length to test, or nullopt when the ray can hit nothing.
std::optional<std::pair<Vector3, float>> CheckRay(const Ray& ray, float maxDistance) {
    const Vector3 dir = ray.direction.Normalized();
    if (!Finite(ray.origin) || dir.SqrMagnitude() == 0.0f || !(maxDistance >= 0.0f)) return std::nullopt;
    return std::pair{dir, maxDistance < PhysicsWorld::MAX_RAY_DISTANCE ? maxDistance : PhysicsWorld::MAX_RAY_DISTANCE};
}

// The contact events, in the order of the hooks of ContactHooks.
enum class ContactEvent : std::uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionBegin, CollisionEnd };

struct ContactHook {
    void (ContactHooks::*hook)(Collider&);
    const char* name; // for the log line of an exception
};
constexpr std::array<ContactHook, 5> CONTACT_HOOKS = {{
    {&ContactHooks::OnTriggerEnter, "trigger enter"},
    {&ContactHooks::OnTriggerStay, "trigger stay"},
    {&ContactHooks::OnTriggerExit, "trigger exit"},
    {&ContactHooks::OnCollisionBegin, "collision begin"},
    {&ContactHooks::OnCollisionEnd, "collision end"},
}};

// Two colliders in contact, the older (lower instance id) first: what the steps compare.
struct Pair {
    std::uint64_t lowId;
    std::uint64_t highId;
    Collider* low;
    Collider* high;
    bool trigger;

    bool operator<(const Pair& o) const {
        if (lowId != o.lowId) return lowId < o.lowId;
        if (highId != o.highId) return highId < o.highId;
        return trigger < o.trigger;
    }
    bool operator==(const Pair& o) const { return lowId == o.lowId && highId == o.highId && trigger == o.trigger; }
};

struct PairEvent {
    Collider* low;
    Collider* high;
    ContactEvent kind;
};

// A collider that left the physics world while a contact named it: kept in memory, with its object and
// transform (which a destroyed object's freeing would take), until the step that reports its exits is done.
struct Departed {
    std::shared_ptr<const void> collider;
    std::shared_ptr<const void> object;
    std::shared_ptr<const void> transform;
};

} // namespace

struct PhysicsWorld::Impl {
    // What the once-a-frame look at every collider's fields reads, kept apart from the rest so that it streams
    // through memory. Parallel to entries.
    struct Built {
        Collider* collider = nullptr;
        FieldsKey fields;
    };

    // The behaviours with contact hooks on a collider's object, found again only when its list of components
    // changed: components are only ever appended (with ids that only grow) or removed, so the count and the
    // last id tell any change.
    struct HookCache {
        struct Hook {
            std::size_t index; // in the object's components
            Behavior* behavior;
            ContactHooks* hooks;
        };
        std::size_t count = 0;
        std::uint64_t lastId = 0;
        std::vector<Hook> found;

        static std::uint64_t LastId(const std::vector<std::shared_ptr<Component>>& components) {
            return components.empty() ? 0 : components.back()->InstanceId();
        }
        void Look(const std::vector<std::shared_ptr<Component>>& components) {
            if (components.size() == count && LastId(components) == lastId) return;
            count = components.size();
            lastId = LastId(components);
            found.clear();
            // The first is the transform.
            for (std::size_t i = 1; i < components.size(); ++i) {
                auto* hooks = dynamic_cast<ContactHooks*>(components[i].get());
                if (auto* behavior = hooks ? dynamic_cast<Behavior*>(components[i].get()) : nullptr)
                    found.push_back({i, behavior, hooks});
            }
        }
    };

    // The rest of a registered collider. Entries move when others are removed; the Bullet object keeps the
    // entry's index as its user index.
    struct Entry {
        Collider* collider = nullptr;
        ColliderShape shape;           // in the world, as the exact tests see it
        Ref<RigidBody> body;           // the body it belongs to, if any
        std::uint64_t bodyKey = 0;     // BodyKey when `body` was looked for; 0: never
        std::uint64_t contactStep = 0; // the last contact step whose pairs or events name it
        bool inBullet = false;
        bool bodied = false; // in Bullet with a body: counted in `bodiedCount`
        bool warned = false;
        bool dirty = false;   // in `dirty`, to be rebuilt by the next sync
        bool moved = false;   // in `moved`: rebuilt since the last contact step
        bool ownBody = false; // counts as a body of its own (a character controller)
        std::unique_ptr<btCollisionObject> object;
        std::unique_ptr<btCollisionShape> bulletShape;
        HookCache hooks;
        // In the simulation, once it runs: a part of `partOf`, or a static stand-in.
        RigidBody* partOf = nullptr;
        StaticStandIn standIn;
    };

    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<Built> built; // parallel to entries
    std::vector<Entry> entries;
    std::vector<std::uint32_t> dirty; // entries to rebuild; an index may be stale (its entry no longer dirty)
    std::size_t bodiedCount = 0;      // entries in Bullet that belong to a body
    std::vector<std::uint32_t> moved; // entries rebuilt since the last contact step; an index may be stale
    World& owner;
    PhysicsWorld& self;
    int changesReader;
    std::uint64_t fieldsCheckedFrame = ~0ull;
    std::size_t unbuilt = 0; // colliders added since the last sync
    std::size_t addedSinceBuilt = 0;

    std::vector<Found> scratch;                                // reused by the overlap queries
    std::vector<std::pair<const btDbvtNode*, float>> rayStack; // reused by the ray walks
    std::vector<const btDbvtNode*> boxStack;                   // reused by the contact step's walks
    std::vector<const Transform*> walk;                        // reused by the walks down the hierarchy

    std::vector<Pair> pairs; // the last contact step's, sorted
    std::vector<Pair> found; // the step's own, swapped with `pairs`
    std::vector<PairEvent> events;
    std::vector<Departed> departed;   // since the last contact step
    std::vector<Departed> delivering; // those whose exits the running step reports
    std::vector<Pair> merged;         // reused by FindPairs
    struct Receiver {
        std::shared_ptr<Component> life;
        Behavior* behavior;
        ContactHooks* hooks;
    };
    std::vector<Receiver> receivers;
    HookCache departedHooks;
    std::uint64_t contactStep = 0;
    std::uint64_t bodiesChanged = 0;
    // After the entries, so that it goes first: its Bullet world lets go of their stand-ins while they live.
    BodySimulation sim;

    Impl(World& w, PhysicsWorld& physics) : owner(w), self(physics), changesReader(w.TransformChanges().AddReader()) {
        // Queries and the contact step walk the tree themselves; Bullet is never asked for its pairs, so a move
        // need not look for any.
        broadphase.m_deferedcollide = true;
    }

    ~Impl() {
        owner.TransformChanges().RemoveReader(changesReader);
        for (Entry& e : entries)
            if (e.inBullet) world.removeCollisionObject(e.object.get());
    }

    void MarkDirty(std::size_t index) {
        Entry& e = entries[index];
        if (e.dirty) return;
        e.dirty = true;
        dirty.push_back(static_cast<std::uint32_t>(index));
    }

    // Marks every registered collider at or below `root`.
    void MarkSubtree(const Transform& root) {
        walk.clear();
        walk.push_back(&root);
        while (!walk.empty()) {
            const Transform* t = walk.back();
            walk.pop_back();
            const auto& components = t->Object().Components();
            // The first component is the transform itself.
            for (std::size_t i = 1; i < components.size(); ++i) {
                auto* c = dynamic_cast<Collider*>(components[i].get());
                if (c && c->physics_ == &self && c->physicsSlot_ >= 0)
                    MarkDirty(static_cast<std::size_t>(c->physicsSlot_));
            }
            for (const Transform* child : t->Children())
                walk.push_back(child);
        }
    }

    void SetBodied(Entry& e, bool on) {
        if (on == e.bodied) return;
        e.bodied = on;
        if (on)
            ++bodiedCount;
        else
            --bodiedCount;
    }

    // The transforms from `t` up, and how many times bodies were made or freed.
    std::uint64_t BodyKey(const Transform& t) const {
        std::uint64_t key = bodiesChanged * 0x9e3779b97f4a7c15ull + 1;
        for (const Transform* at = &t; at; at = at->Parent())
            key = (key ^ reinterpret_cast<std::uintptr_t>(at)) * 0xff51afd7ed558ccdull;
        return key | 1; // never 0
    }

    void Rebuild(std::size_t index) {
        Entry& e = entries[index];
        e.dirty = false;
        if (!e.moved) {
            e.moved = true;
            moved.push_back(static_cast<std::uint32_t>(index));
        }
        Collider& c = *e.collider;
        const Transform& t = c.GetTransform();
        built[index].fields = FieldsKey::Of(c, c.ShapeFields());
        // Looking for the body costs a type test per component up the hierarchy; it can only have changed when the
        // hierarchy above did, or a body was made or freed.
        if (const std::uint64_t key = BodyKey(t); key != e.bodyKey) {
            e.body = c.Object().GetComponentInParent<RigidBody>();
            e.bodyKey = key;
        }

        ColliderShape s;
        c.ScaledShape(Abs(t.LossyScale()), s);
        s.center = t.TransformPoint(c.center);
        s.rotation = c.Upright() ? Quaternion::identity : t.Rotation();
        e.ownBody = c.ActsAsBody();
        if (std::string_view fault = c.FieldFault(); !fault.empty() && !e.warned) {
            owner.GetLog().Warning("Collider of '{}': {}", c.Name(), fault);
            e.warned = true;
        }
        if (!s.IsFinite()) {
            if (!e.warned)
                owner.GetLog().Warning("Collider of '{}' left out of physics: its pose or size is not finite",
                                       c.Name());
            e.warned = true;
            if (e.inBullet) world.removeCollisionObject(e.object.get());
            e.inBullet = false;
            e.shape = s;
            SetBodied(e, false);
            Reflect(e);
            return;
        }
        if (!e.bulletShape || !SameSize(s, e.shape)) {
            auto shape = MakeBulletShape(s);
            e.object->setCollisionShape(shape.get());
            e.bulletShape = std::move(shape);
        }
        e.shape = s;
        e.object->setWorldTransform(
            btTransform(btQuaternion(s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w), ToBt(s.center)));
        const int flags = e.object->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
        e.object->setCollisionFlags(flags | (c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        if (e.inBullet) {
            world.updateSingleAabb(e.object.get());
        } else {
            // Colliders are static to Bullet: static objects never pair with each other.
            world.addCollisionObject(e.object.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            e.inBullet = true;
            ++addedSinceBuilt;
        }
        SetBodied(e, e.body.Address() != nullptr || e.ownBody);
        Reflect(e);
    }

    // Tells the simulation, once it runs, what the entry is to it now: a part of a body, a static stand-in, or
    // nothing (a trigger, a collider out of physics).
    void Reflect(Entry& e) {
        if (!sim.Running()) return;
        Collider& c = *e.collider;
        const bool solid = e.inBullet && !c.isTrigger && !c.IsDestroyed();
        RigidBody* body = solid ? e.body.Get() : nullptr;
        if (body && body->physics_ != &self) body = nullptr; // not yet created, or of no physics world
        if (body != e.partOf) {
            if (e.partOf) sim.RemovePart(*e.partOf, c);
            e.partOf = body;
        }
        if (body) sim.SetPart(*body, c, e.shape);
        if (solid && !body)
            sim.PlaceStatic(e.standIn, *e.bulletShape, e.shape, c);
        else
            sim.RemoveStatic(e.standIn);
    }

    // One fixed step: bodies first, so that the contacts found are of the poses they simulated.
    void FixedStep() {
        if (sim.BodyCount() > 0) {
            if (!sim.Running() && sim.WantsToRun()) {
                Sync(false);
                sim.Start();
                for (Entry& e : entries)
                    Reflect(e);
            }
            if (sim.Running()) {
                Sync(false);
                sim.Step(owner.GetTime().fixedDeltaTime);
            } else {
                sim.TakeRestPoses();
            }
        }
        StepContacts();
    }

    // `keep`: the collider is still alive and a contact names it, so it is kept until its exits are reported.
    void RemoveAt(std::size_t index, bool keep) {
        Entry& e = entries[index];
        Collider& c = *e.collider;
        if (keep) departed.push_back({c.SharedLife(), c.Object().SharedLife(), c.GetTransform().SharedLife()});
        if (e.partOf) sim.RemovePart(*e.partOf, c);
        e.partOf = nullptr;
        sim.RemoveStatic(e.standIn);
        SetBodied(e, false);
        if (e.inBullet) world.removeCollisionObject(e.object.get());
        c.physics_ = nullptr;
        c.physicsSlot_ = -1;
        if (index + 1 != entries.size()) {
            e = std::move(entries.back());
            built[index] = built.back();
            e.collider->physicsSlot_ = static_cast<std::int32_t>(index);
            e.object->setUserIndex(static_cast<int>(index));
            // Its old index in `dirty` is past the end now.
            if (e.dirty) dirty.push_back(static_cast<std::uint32_t>(index));
            if (e.moved) moved.push_back(static_cast<std::uint32_t>(index));
        }
        entries.pop_back();
        built.pop_back();
    }

    // A collider gone without its disabled hook cannot be kept: its pairs are dropped without events.
    void ForgetContacts(const Collider& c) {
        std::erase_if(pairs, [&c](const Pair& p) { return p.low == &c || p.high == &c; });
    }

    // Before every query and contact step. Direct writes to collider fields are looked for once per frame (or
    // when asked): the setters flag their collider at once, and so does the change list for moved transforms.
    void Sync(bool checkFields) {
        const std::uint64_t frame = owner.GetTime().frameCount;
        if (checkFields || frame != fieldsCheckedFrame) {
            fieldsCheckedFrame = frame;
            for (std::size_t i = 0; i < built.size(); ++i) {
                if (i + PREFETCH_AHEAD < built.size()) __builtin_prefetch(built[i + PREFETCH_AHEAD].collider);
                const Collider& c = *built[i].collider;
                if (!built[i].fields.Same(FieldsKey::Of(c, c.ShapeFields()))) MarkDirty(i);
            }
        }
        Refresh();
    }

    // Rebuilds the colliders flagged by setters and new ones, and those at and below changed transforms.
    void Refresh() {
        TransformChangeList& changes = owner.TransformChanges();
        changes.Read(changesReader, [&](const Transform& t) {
            // A changed ancestor's walk covers this one.
            for (const Transform* p = t.Parent(); p; p = p->Parent())
                if (changes.IsUnread(changesReader, *p)) return;
            MarkSubtree(t);
        });
        for (std::size_t k = 0; k < dirty.size(); ++k) {
            const std::size_t i = dirty[k];
            if (i < entries.size() && entries[i].dirty) Rebuild(i);
        }
        dirty.clear();
        unbuilt = 0;
        // Inserted one by one, a tree loaded in one go is poorer than one built over all of its leaves; build it
        // again once a good part of it is new (a scene load: once). Its cost, n log n, is spread over the n/4
        // colliders added since, so each costs a constant; moves and removals only touch their own leaves.
        if (addedSinceBuilt >= REBUILD_AT_LEAST && addedSinceBuilt * 4 >= entries.size()) {
            for (btDbvt& tree : broadphase.m_sets)
                tree.optimizeTopDown(TOP_DOWN_LEAVES);
            addedSinceBuilt = 0;
        }
    }

    const Entry& EntryOf(const btBroadphaseProxy* proxy) const {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return entries[static_cast<std::size_t>(object->getUserIndex())];
    }

    static bool Accepts(const Entry& e, int layerMask, QueryTriggers triggers) {
        const Collider& c = *e.collider;
        return !c.IsDestroyed() && InLayerMask(layerMask, c.Object().Layer()) &&
               !(triggers == QueryTriggers::Ignore && c.isTrigger);
    }
    // Walks Bullet's broadphase trees along a ray, nearer subtrees first, and skips whatever lies beyond
    // `limit`; `onHit(entry, hit)` returns the new limit (the nearest hit so far for the closest-hit cast, the
    // full length when every hit counts). Bullet's own ray walk keeps the full length to the end.
    template <class OnHit>
    void WalkRay(Vector3 origin, Vector3 dir, float limit, int layerMask, QueryTriggers triggers, OnHit&& onHit) {
        // A large finite inverse for axis-parallel rays: 0 times it stays 0 where infinity would give NaN.
        Vector3 inv;
        for (int k = 0; k < 3; ++k)
            inv[k] = dir[k] == 0.0f ? 1e30f : 1.0f / dir[k];
        auto enter = [&](const btDbvtNode* node, float& t) {
            const btVector3& lo = node->volume.Mins();
            const btVector3& hi = node->volume.Maxs();
            float t0 = 0.0f, t1 = limit;
            for (int k = 0; k < 3; ++k) {
                float a = (lo[k] - origin[k]) * inv[k], b = (hi[k] - origin[k]) * inv[k];
                if (a > b) std::swap(a, b);
                t0 = a > t0 ? a : t0;
                t1 = b < t1 ? b : t1;
            }
            t = t0;
            return t0 <= t1;
        };
        for (const btDbvt& tree : broadphase.m_sets) {
            float t = 0.0f;
            if (!tree.m_root || !enter(tree.m_root, t)) continue;
            rayStack.clear();
            rayStack.push_back({tree.m_root, t});
            while (!rayStack.empty()) {
                const auto [node, at] = rayStack.back();
                rayStack.pop_back();
                if (at > limit) continue;
                if (node->isleaf()) {
                    const Entry& e = EntryOf(static_cast<const btDbvtProxy*>(node->data));
                    if (!Accepts(e, layerMask, triggers)) continue;
                    if (auto hit = RayShape(origin, dir, limit, e.shape)) limit = onHit(e, *hit);
                    continue;
                }
                const btDbvtNode* first = node->childs[0];
                const btDbvtNode* second = node->childs[1];
                float tFirst = 0.0f, tSecond = 0.0f;
                bool hitFirst = enter(first, tFirst), hitSecond = enter(second, tSecond);
                if (hitFirst && hitSecond && tSecond < tFirst) {
                    std::swap(first, second);
                    std::swap(tFirst, tSecond);
                }
                // The farther goes on the stack first, so the nearer is taken next.
                if (hitSecond) rayStack.push_back({second, tSecond});
                if (hitFirst) rayStack.push_back({first, tFirst});
            }
        }
    }

    // Bullet's walk of the broadphase tree over a box; `overlaps(entry)` is the exact test.
    template <class Overlaps> struct BoxWalk final : btBroadphaseAabbCallback {
        const Impl& impl;
        int layerMask;
        QueryTriggers triggers;
        Vector3 queryCenter;
        Overlaps& overlaps;
        std::vector<Found>& found;

        BoxWalk(const Impl& i, int mask, QueryTriggers t, Vector3 c, Overlaps& o, std::vector<Found>& out)
            : impl(i), layerMask(mask), triggers(t), queryCenter(c), overlaps(o), found(out) {}
        bool process(const btBroadphaseProxy* proxy) override {
            const Entry& e = impl.EntryOf(proxy);
            if (Accepts(e, layerMask, triggers) && overlaps(e.shape))
                found.push_back({e.collider, (e.shape.center - queryCenter).SqrMagnitude(), e.collider->InstanceId()});
            return true;
        }
    };

    std::vector<Collider*> Sorted() {
        std::sort(scratch.begin(), scratch.end());
        std::vector<Collider*> out;
        out.reserve(scratch.size());
        for (const Found& f : scratch)
            out.push_back(f.collider);
        return out;
    }

    // Calls `fn(entry)` for every leaf of the broadphase trees whose bounds meet [lo, hi]. A walk of our own, on a
    // reused stack: Bullet's allocates once the tree is deep.
    template <class Fn> void WalkBounds(const btVector3& lo, const btVector3& hi, Fn&& fn) {
        const btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
        for (const btDbvt& tree : broadphase.m_sets) {
            if (!tree.m_root) continue;
            boxStack.clear();
            boxStack.push_back(tree.m_root);
            while (!boxStack.empty()) {
                const btDbvtNode* node = boxStack.back();
                boxStack.pop_back();
                if (!Intersect(node->volume, bounds)) continue;
                if (node->isinternal()) {
                    boxStack.push_back(node->childs[0]);
                    boxStack.push_back(node->childs[1]);
                } else {
                    fn(EntryOf(static_cast<const btDbvtProxy*>(node->data)));
                }
            }
        }
    }

    // Whether the collider still stands as it did at the last contact step: registered, not destroyed, not rebuilt.
    bool Unmoved(const Collider& c) const {
        return c.physics_ == &self && !c.IsDestroyed() && !entries[static_cast<std::size_t>(c.physicsSlot_)].moved;
    }
    void ClearMoved() {
        for (const std::uint32_t index : moved)
            if (index < entries.size()) entries[index].moved = false;
        moved.clear();
    }
    // The rule: at least one of the two belongs to a body, and not both to the same one.
    static bool MakeContact(const Entry& a, const Entry& b) {
        const bool aBody = static_cast<bool>(a.body), bBody = static_cast<bool>(b.body);
        return (aBody || bBody || a.ownBody || b.ownBody) && !(aBody && bBody && a.body == b.body);
    }

    // The pairs in contact now, sorted. Shapes change only when they are rebuilt, so a pair of the last step whose
    // colliders were not rebuilt since still overlaps; pairs are looked for afresh only around the colliders
    // rebuilt since (moved, reshaped, new, or given or rid of a body). A body destroyed this frame counts no more,
    // though its colliders learn it only when it is freed.
    void FindPairs() {
        found.clear();
        for (const Pair& p : pairs) {
            if (!Unmoved(*p.low) || !Unmoved(*p.high)) continue;
            if (MakeContact(entries[static_cast<std::size_t>(p.low->physicsSlot_)],
                            entries[static_cast<std::size_t>(p.high->physicsSlot_)]))
                found.push_back(p);
        }
        const std::size_t carried = found.size();
        for (const std::uint32_t index : moved) {
            if (index >= entries.size() || !entries[index].moved) continue;
            const Entry& e = entries[index];
            const Collider& a = *e.collider;
            if (!e.inBullet || a.IsDestroyed()) continue;
            const btBroadphaseProxy* proxy = e.object->getBroadphaseHandle();
            WalkBounds(proxy->m_aabbMin, proxy->m_aabbMax, [&](const Entry& o) {
                const Collider& b = *o.collider;
                if (&o == &e || b.IsDestroyed() || !MakeContact(e, o)) return;
                // Both rebuilt: found from the older one's side.
                if (o.moved && b.InstanceId() < a.InstanceId()) return;
                const bool aLow = a.InstanceId() < b.InstanceId();
                const Entry& low = aLow ? e : o;
                const Entry& high = aLow ? o : e;
                if (!ShapesOverlap(low.shape, high.shape)) return;
                found.push_back({low.collider->InstanceId(), high.collider->InstanceId(), low.collider, high.collider,
                                 a.isTrigger || b.isTrigger});
            });
        }
        ClearMoved();
        if (found.size() == carried) return;
        // Carried pairs are in order already; the new ones, none of them carried, are merged in.
        std::sort(found.begin() + static_cast<std::ptrdiff_t>(carried), found.end());
        merged.clear();
        std::merge(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(carried),
                   found.begin() + static_cast<std::ptrdiff_t>(carried), found.end(), std::back_inserter(merged));
        found.swap(merged);
    }

    // The events of going from `pairs` to `found`: every ending first, then the beginnings and stays.
    void CompareWithLastStep() {
        events.clear();
        std::size_t i = 0, j = 0;
        while (i < pairs.size()) {
            if (j < found.size() && found[j] < pairs[i]) {
                ++j;
            } else if (j < found.size() && found[j] == pairs[i]) {
                ++i;
                ++j;
            } else {
                const Pair& p = pairs[i++];
                events.push_back({p.low, p.high, p.trigger ? ContactEvent::TriggerExit : ContactEvent::CollisionEnd});
            }
        }
        i = 0;
        for (const Pair& p : found) {
            while (i < pairs.size() && pairs[i] < p)
                ++i;
            const bool stays = i < pairs.size() && pairs[i] == p;
            if (stays && !p.trigger) continue; // collisions report their begin and end only
            const ContactEvent kind = stays       ? ContactEvent::TriggerStay
                                      : p.trigger ? ContactEvent::TriggerEnter
                                                  : ContactEvent::CollisionBegin;
            events.push_back({p.low, p.high, kind});
        }
    }

    // A destroyed behaviour stays enabled until it is freed; it hears no more.
    static bool Listens(const Behavior& b) { return b.IsActiveAndEnabled() && !b.IsDestroyed(); }

    // Runs the hook of `kind` on every enabled behaviour of `target`'s object that has contact hooks.
    void Deliver(Collider& target, Collider& other, ContactEvent kind) {
        receivers.clear();
        const auto& components = target.Object().Components();
        // A collider that left has no entry, and is rare: its object is looked through.
        HookCache& cache =
            target.physics_ == &self ? entries[static_cast<std::size_t>(target.physicsSlot_)].hooks : departedHooks;
        if (target.physics_ != &self) cache.count = ~std::size_t{0};
        cache.Look(components);
        for (const HookCache::Hook& h : cache.found)
            if (Listens(*h.behavior)) receivers.push_back({components[h.index], h.behavior, h.hooks});
        const ContactHook& hook = CONTACT_HOOKS[static_cast<std::size_t>(kind)];
        // Over a copy, so hooks may add and remove components; each is asked again, as an earlier one may have
        // switched it off.
        for (std::size_t k = 0; k < receivers.size(); ++k) {
            const Receiver& r = receivers[k];
            if (Listens(*r.behavior))
                Guarded(owner.GetLog(), hook.name, *r.behavior, [&] { (r.hooks->*hook.hook)(other); });
        }
        receivers.clear();
    }

    // Departed colliders are kept already.
    void Stamp(const Collider& c) {
        if (c.physics_ == &self) entries[static_cast<std::size_t>(c.physicsSlot_)].contactStep = contactStep;
    }

    void StepContacts() {
        // Without bodies, nothing to look for but what may have made one (a collider placed under a body).
        Refresh();
        if (bodiedCount == 0 && pairs.empty() && departed.empty()) {
            ClearMoved();
            return;
        }
        Sync(false);
        FindPairs();
        CompareWithLastStep();
        pairs.swap(found);
        // Whatever this step names stays in memory until its hooks are done, should one of them destroy it.
        ++contactStep;
        for (const Pair& p : pairs) {
            Stamp(*p.low);
            Stamp(*p.high);
        }
        for (const PairEvent& ev : events) {
            Stamp(*ev.low);
            Stamp(*ev.high);
        }
        delivering.swap(departed);
        for (const PairEvent& ev : events) {
            Deliver(*ev.low, *ev.high, ev.kind);
            Deliver(*ev.high, *ev.low, ev.kind);
        }
        delivering.clear();
    }
};

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>(world, *this)) {
    world.SetService<PhysicsWorld>(this);
    for (Collider* c : world.FindAll<Collider>())
        if (c->IsActiveAndEnabled()) Add(*c);
    // A scene load enables its colliders all at once; they are built at the end of that frame, so that the first
    // query after it (a shot) pays nothing for them. A few new ones wait for the next query.
    endOfFrameHook_ = world.AddFrameHook(FramePhase::EndOfFrame, [this] {
        if (impl_->unbuilt >= REBUILD_AT_LEAST) impl_->Sync(false);
    });
    for (RigidBody* b : world.FindAll<RigidBody>())
        if (b->IsCreated()) AddBody(*b);
    for (CharacterJoint* j : world.FindAll<CharacterJoint>())
        if (j->IsCreated()) AddJoint(*j);
    fixedStepHook_ = world.AddFrameHook(FramePhase::FixedStep, [this] { impl_->FixedStep(); });
}

PhysicsWorld::~PhysicsWorld() {
    world_.RemoveFrameHook(fixedStepHook_);
    world_.RemoveFrameHook(endOfFrameHook_);
    impl_->pairs.clear();
    while (!impl_->entries.empty())
        impl_->RemoveAt(impl_->entries.size() - 1, false);
    if (world_.GetService<PhysicsWorld>() == this) world_.SetService<PhysicsWorld>(nullptr);
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.physics_) return;
    Impl::Entry e;
    e.collider = &collider;
    e.object = std::make_unique<btCollisionObject>();
    e.object->setUserPointer(&collider);
    e.object->setUserIndex(static_cast<int>(impl_->entries.size()));
    collider.physics_ = this;
    collider.physicsSlot_ = static_cast<std::int32_t>(impl_->entries.size());
    // Built by the next query or at the end of the frame: a scene load that enables thousands of colliders pays
    // once, with final poses.
    impl_->entries.push_back(std::move(e));
    impl_->built.push_back({&collider, {}});
    impl_->MarkDirty(impl_->entries.size() - 1);
    ++impl_->unbuilt;
}

void PhysicsWorld::MarkChanged(Collider& collider) {
    if (collider.physics_ == this && collider.physicsSlot_ >= 0)
        impl_->MarkDirty(static_cast<std::size_t>(collider.physicsSlot_));
}

void PhysicsWorld::Remove(Collider& collider, bool alive) {
    if (collider.physics_ != this || collider.physicsSlot_ < 0) return;
    const auto index = static_cast<std::size_t>(collider.physicsSlot_);
    const bool named = impl_->contactStep != 0 && impl_->entries[index].contactStep == impl_->contactStep;
    if (named && !alive) impl_->ForgetContacts(collider);
    impl_->RemoveAt(index, named && alive);
}

void PhysicsWorld::BodiesChanged(Transform& root) {
    ++impl_->bodiesChanged;
    impl_->MarkSubtree(root);
}

void PhysicsWorld::AddBody(RigidBody& body) {
    if (body.physics_) return;
    body.physics_ = this;
    impl_->sim.AddBody(body);
    BodiesChanged(body.GetTransform());
}

void PhysicsWorld::RemoveBody(RigidBody& body, bool alive) {
    if (body.physics_ != this) return;
    for (Collider* c : impl_->sim.PartsOf(body))
        if (c->physics_ == this && c->physicsSlot_ >= 0)
            impl_->entries[static_cast<std::size_t>(c->physicsSlot_)].partOf = nullptr;
    impl_->sim.RemoveBody(body);
    body.physics_ = nullptr;
    if (alive) {
        BodiesChanged(body.GetTransform());
    } else {
        // Its colliders cannot be found from it any more: every one looks for its body again.
        ++impl_->bodiesChanged;
    }
}

void PhysicsWorld::AddJoint(CharacterJoint& joint) {
    if (joint.physics_) return;
    joint.physics_ = this;
    impl_->sim.AddJoint(joint);
}

void PhysicsWorld::RemoveJoint(CharacterJoint& joint) {
    if (joint.physics_ != this) return;
    impl_->sim.RemoveJoint(joint);
    joint.physics_ = nullptr;
}

Vector3 PhysicsWorld::Gravity() const {
    return impl_->sim.Gravity();
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    impl_->sim.SetGravity(gravity);
}

std::size_t PhysicsWorld::SimulatedBodyCount() const {
    return impl_->sim.SimulatedBodyCount();
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync(true);
}

std::size_t PhysicsWorld::ColliderCount() const {
    return impl_->entries.size();
}

std::size_t PhysicsWorld::ContactCount() const {
    return impl_->pairs.size();
}

btCollisionWorld& PhysicsWorld::BulletWorld() {
    return impl_->world;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Ray ray, float maxDistance, int layerMask, QueryTriggers triggers) {
    impl_->Sync(false);
    const auto checked = CheckRay(ray, maxDistance);
    if (!checked) return std::nullopt;
    const Impl::Entry* bestEntry = nullptr;
    ShapeHit best;
    auto onHit = [&](const Impl::Entry& e, const ShapeHit& hit) {
        if (!bestEntry || hit.distance < best.distance ||
            (hit.distance == best.distance && e.collider->InstanceId() < bestEntry->collider->InstanceId())) {
            bestEntry = &e;
            best = hit;
        }
        return best.distance;
    };
    impl_->WalkRay(ray.origin, checked->first, checked->second, layerMask, triggers, onHit);
    if (!bestEntry) return std::nullopt;
    return RaycastHit{bestEntry->collider, ray.origin + checked->first * best.distance, best.normal, best.distance};
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Ray ray, float maxDistance, int layerMask, QueryTriggers triggers) {
    impl_->Sync(false);
    std::vector<RaycastHit> out;
    const auto checked = CheckRay(ray, maxDistance);
    if (!checked) return out;
    const Vector3 dir = checked->first;
    const float length = checked->second;
    std::vector<std::pair<Found, ShapeHit>> hits;
    auto onHit = [&](const Impl::Entry& e, const ShapeHit& hit) {
        hits.push_back({{e.collider, hit.distance, e.collider->InstanceId()}, hit});
        return length;
    };
    impl_->WalkRay(ray.origin, dir, length, layerMask, triggers, onHit);
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out.reserve(hits.size());
    for (const auto& [f, hit] : hits)
        out.push_back({f.collider, ray.origin + dir * hit.distance, hit.normal, hit.distance});
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                                int layerMask, QueryTriggers triggers) {
    impl_->Sync(false);
    const Vector3 h = Abs(halfExtents);
    const Quaternion q = Quaternion::Normalize(orientation);
    if (!Finite(center) || !Finite(h)) return {};
    // The box's world bounds: each world axis gets the extents of the three turned half axes.
    const Vector3 axes[3] = {q * Vector3{h.x, 0, 0}, q * Vector3{0, h.y, 0}, q * Vector3{0, 0, h.z}};
    const Vector3 reach = Abs(axes[0]) + Abs(axes[1]) + Abs(axes[2]);
    auto overlaps = [&](const ColliderShape& s) { return BoxOverlapsShape(center, h, q, s); };
    impl_->scratch.clear();
    Impl::BoxWalk walk(*impl_, layerMask, triggers, center, overlaps, impl_->scratch);
    impl_->broadphase.aabbTest(ToBt(center - reach), ToBt(center + reach), walk);
    return impl_->Sorted();
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                   QueryTriggers triggers) {
    impl_->Sync(false);
    if (!Finite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) return {};
    auto overlaps = [&](const ColliderShape& s) { return SphereOverlapsShape(center, radius, s); };
    impl_->scratch.clear();
    Impl::BoxWalk walk(*impl_, layerMask, triggers, center, overlaps, impl_->scratch);
    const Vector3 reach{radius, radius, radius};
    impl_->broadphase.aabbTest(ToBt(center - reach), ToBt(center + reach), walk);
    return impl_->Sorted();
}

std::optional<RaycastHit> PhysicsWorld::CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                                    float maxDistance, int layerMask, QueryTriggers triggers,
                                                    const SceneObject* ignore) {
    impl_->Sync(false);
    const auto checked = CheckRay(Ray(point1, direction), maxDistance);
    if (!checked || !Finite(point2) || !(radius >= 0.0f) || !std::isfinite(radius)) return std::nullopt;
    const Vector3 dir = checked->first;
    const float length = checked->second;
    if (length == 0.0f) return std::nullopt;
    // Bullet's capsule lies along its y axis, about its centre.
    const Vector3 middle = (point1 + point2) * 0.5f;
    const Vector3 along = point2 - point1;
    const float segment = along.Magnitude();
    const Quaternion turn = segment > 0.0f ? Quaternion::FromToRotation(Vector3::up, along) : Quaternion::identity;
    btCapsuleShape capsule(radius, segment);
    const btQuaternion q(turn.x, turn.y, turn.z, turn.w);
    const btTransform from(q, ToBt(middle));
    const btTransform to(q, ToBt(middle + dir * length));

    struct Nearest final : btCollisionWorld::ConvexResultCallback {
        const Impl& impl;
        int mask;
        QueryTriggers triggers;
        const SceneObject* ignore;
        const Impl::Entry* entry = nullptr;
        btVector3 point;
        btVector3 normal;

        Nearest(const Impl& i, int m, QueryTriggers t, const SceneObject* o)
            : impl(i), mask(m), triggers(t), ignore(o) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const Impl::Entry& e = impl.EntryOf(proxy);
            return Impl::Accepts(e, mask, triggers) && &e.collider->Object() != ignore;
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            const auto index = static_cast<std::size_t>(r.m_hitCollisionObject->getUserIndex());
            const Impl::Entry& e = impl.entries[index];
            // Ties go to the older collider, as for rays.
            if (entry && r.m_hitFraction == m_closestHitFraction &&
                e.collider->InstanceId() > entry->collider->InstanceId())
                return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            entry = &e;
            point = r.m_hitPointLocal;
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return m_closestHitFraction;
        }
    } nearest(*impl_, layerMask, triggers, ignore);
    impl_->world.convexSweepTest(&capsule, from, to, nearest);
    if (!nearest.entry) return std::nullopt;
    Vector3 normal = Vector3{nearest.normal.x(), nearest.normal.y(), nearest.normal.z()}.Normalized();
    // The surface's normal faces the capsule that came at it.
    if (Vector3::Dot(normal, dir) > 0.0f) normal = -normal;
    return RaycastHit{nearest.entry->collider,
                      {nearest.point.x(), nearest.point.y(), nearest.point.z()},
                      normal,
                      nearest.m_closestHitFraction * length};
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                                   int layerMask, QueryTriggers triggers) {
    return CapsuleCast(origin, origin, radius, direction, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::RaycastCollider(const Collider& collider, Ray ray, float maxDistance) {
    impl_->Sync(false);
    const auto checked = CheckRay(ray, maxDistance);
    if (!checked || collider.physics_ != this || collider.physicsSlot_ < 0) return std::nullopt;
    const Impl::Entry& e = impl_->entries[static_cast<std::size_t>(collider.physicsSlot_)];
    if (!e.inBullet) return std::nullopt;
    const auto hit = RayShape(ray.origin, checked->first, checked->second, e.shape);
    if (!hit) return std::nullopt;
    return RaycastHit{e.collider, ray.origin + checked->first * hit->distance, hit->normal, hit->distance};
}

} // namespace eng
