#include "engine/physics/PhysicsWorld.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/ShapeQueries.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace eng {

namespace {

// Transforms of a collider's chain (its own first) whose versions are kept one by one.
constexpr std::size_t kWatchedLevels = 3;
// Bullet's default margin for convex shapes; boxes thinner than twice this get a smaller one.
constexpr float kBoxMargin = 0.04f;
// Colliders made since the tree was last built over all its leaves, at which the next sync builds it again: at
// least this many, and at least a quarter of the tree.
constexpr std::size_t kRebuildAtLeast = 64;
// Leaves below which the top-down build of the tree stops splitting and pairs them bottom-up. Bottom-up pairing
// costs the cube of this per group: with Bullet's default of 128, building a scene of 100,000 colliders took the
// better part of a second.
constexpr int kTopDownLeaves = 4;
// Bullet's pools for contact manifolds and pair algorithms, which only a dynamics step would use; its defaults
// (4096 of each) cost every World megabytes written at creation. Past the pools Bullet allocates as needed.
constexpr int kPoolSize = 16;
// How far ahead the checks of every collider ask for the memory they will read: colliders and transforms lie
// scattered, and a cache miss per collider is most of what the checks cost.
constexpr std::size_t kPrefetchAhead = 8;

btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kPoolSize;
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

std::uint64_t Mix(std::uint64_t key, std::uint64_t value) {
    key ^= value + 0x9e3779b97f4a7c15ull + (key << 6) + (key >> 2);
    return key * 0xff51afd7ed558ccdull;
}

// Key of the chain from `t` to the root: every transform and its version.
std::uint64_t ChainKey(const Transform* t) {
    std::uint64_t key = 0;
    for (; t; t = t->Parent())
        key = Mix(Mix(key, reinterpret_cast<std::uintptr_t>(t)), t->Version());
    return key;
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

std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& s) {
    switch (s.kind) {
    case ColliderShape::Kind::Box: {
        auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
        const Vector3 h = s.halfExtents;
        const float thinnest = h.x < h.y ? (h.x < h.z ? h.x : h.z) : (h.y < h.z ? h.y : h.z);
        box->setMargin(thinnest < kBoxMargin ? thinnest : kBoxMargin);
        return box;
    }
    case ColliderShape::Kind::Sphere:
        return std::make_unique<btSphereShape>(s.radius);
    case ColliderShape::Kind::Capsule:
        if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, 2.0f * s.halfSegment);
        if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, 2.0f * s.halfSegment);
        return std::make_unique<btCapsuleShape>(s.radius, 2.0f * s.halfSegment);
    }
    return nullptr;
}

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
    return std::pair{dir, maxDistance < PhysicsWorld::kMaxRayDistance ? maxDistance : PhysicsWorld::kMaxRayDistance};
}

} // namespace

struct PhysicsWorld::Impl {
    // What every query reads of a registered collider to see whether it moved: the versions of its transform
    // and of the nearest ancestors, one cache line per collider, kept apart from the rest so that checking a
    // thousand colliders streams through memory. Ancestors further up are folded into one key, recomputed by
    // walking up.
    struct alignas(64) Watch {
        std::array<const Transform*, kWatchedLevels> chain{}; // own, parent, ...; null past the root
        std::array<std::uint64_t, kWatchedLevels> versions{};
        const Transform* beyond = nullptr; // first ancestor not in `chain`
        std::uint64_t beyondKey = 0;

        // Checked from the collider up, stopping at the first change: a transform that left its parent has a
        // new version, so the old parent (which may be gone) is never read.
        bool Current() const {
            for (std::size_t i = 0; i < chain.size() && chain[i]; ++i)
                if (chain[i]->Version() != versions[i]) return false;
            return chain[0] && (!beyond || ChainKey(beyond) == beyondKey);
        }
        void Take(const Transform& t) {
            const Transform* at = &t;
            for (std::size_t i = 0; i < chain.size(); ++i) {
                chain[i] = at;
                versions[i] = at ? at->Version() : 0;
                at = at ? at->Parent() : nullptr;
            }
            beyond = at;
            beyondKey = at ? ChainKey(at) : 0;
        }
        // Makes the next check fail, so the collider is rebuilt.
        void Invalidate() { chain[0] = nullptr; }
    };

    // The rest of a registered collider. Entries move when others are removed; the Bullet object keeps the
    // entry's index as its user index.
    struct Entry {
        Collider* collider = nullptr;
        FieldsKey fields;
        ColliderShape shape; // in the world, as the exact tests see it
        bool inBullet = false;
        bool warned = false;
        std::unique_ptr<btCollisionObject> object;
        std::unique_ptr<btCollisionShape> bulletShape;
    };

    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<Watch> watches; // parallel to entries
    std::vector<Entry> entries;
    World& owner;
    std::uint64_t fieldsCheckedFrame = ~0ull;
    std::size_t unbuilt = 0; // colliders added since the last sync

    explicit Impl(World& w) : owner(w) {
        // Queries only walk the tree; pairs are found when a dynamics step asks for them, not on every move.
        broadphase.m_deferedcollide = true;
    }

    ~Impl() {
        for (Entry& e : entries)
            if (e.inBullet) world.removeCollisionObject(e.object.get());
    }

    void Rebuild(std::size_t index) {
        Entry& e = entries[index];
        Collider& c = *e.collider;
        const Transform& t = c.GetTransform();
        watches[index].Take(t);
        e.fields = FieldsKey::Of(c, c.ShapeFields());

        ColliderShape s;
        c.ScaledShape(Abs(t.LossyScale()), s);
        s.center = t.TransformPoint(c.center);
        s.rotation = t.Rotation();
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
    }

    void RemoveAt(std::size_t index) {
        Entry& e = entries[index];
        if (e.inBullet) world.removeCollisionObject(e.object.get());
        e.collider->physics_ = nullptr;
        e.collider->physicsSlot_ = -1;
        if (index + 1 != entries.size()) {
            e = std::move(entries.back());
            watches[index] = watches.back();
            e.collider->physicsSlot_ = static_cast<std::int32_t>(index);
            e.object->setUserIndex(static_cast<int>(index));
        }
        entries.pop_back();
        watches.pop_back();
    }

    // Before every query: transforms are checked each time. Direct writes to collider fields and destroyed
    // colliders are looked for once per frame (or when asked); in between, destroyed colliders are passed over
    // by the queries and the setters of the fields flag their collider at once.
    void Sync(bool checkFields) {
        const std::uint64_t frame = owner.GetTime().frameCount;
        if (checkFields || frame != fieldsCheckedFrame) {
            fieldsCheckedFrame = frame;
            for (std::size_t i = 0; i < entries.size();) {
                if (i + kPrefetchAhead < entries.size()) __builtin_prefetch(entries[i + kPrefetchAhead].collider);
                const Collider& c = *entries[i].collider;
                if (c.IsDestroyed()) {
                    RemoveAt(i);
                    continue;
                }
                if (!entries[i].fields.Same(FieldsKey::Of(c, c.ShapeFields()))) watches[i].Invalidate();
                ++i;
            }
        }
        for (std::size_t i = 0; i < watches.size(); ++i) {
            if (i + kPrefetchAhead < watches.size()) __builtin_prefetch(watches[i + kPrefetchAhead].chain[0]);
            if (!watches[i].Current()) Rebuild(i);
        }
        unbuilt = 0;
        // Inserted one by one, a tree loaded in one go is poorer than one built over all of its leaves; build it
        // again once a good part of it is new (a scene load: once). Its cost, n log n, is spread over the n/4
        // colliders added since, so each costs a constant; moves and removals only touch their own leaves.
        if (addedSinceBuilt >= kRebuildAtLeast && addedSinceBuilt * 4 >= entries.size()) {
            for (btDbvt& tree : broadphase.m_sets)
                tree.optimizeTopDown(kTopDownLeaves);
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

    std::vector<Found> scratch;                                // reused by the overlap queries
    std::vector<std::pair<const btDbvtNode*, float>> rayStack; // reused by the ray walks
    std::size_t addedSinceBuilt = 0;

    std::vector<Collider*> Sorted() {
        std::sort(scratch.begin(), scratch.end());
        std::vector<Collider*> out;
        out.reserve(scratch.size());
        for (const Found& f : scratch)
            out.push_back(f.collider);
        return out;
    }
};

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>(world)) {
    world.SetService<PhysicsWorld>(this);
    for (Collider* c : world.FindAll<Collider>())
        if (c->IsActiveAndEnabled()) Add(*c);
    // A scene load enables its colliders all at once; they are built at the end of that frame, so that the first
    // query after it (a shot) pays nothing for them. A few new ones wait for the next query.
    endOfFrameHook_ = world.AddFrameHook(FramePhase::EndOfFrame, [this] {
        if (impl_->unbuilt >= kRebuildAtLeast) impl_->Sync(false);
    });
}

PhysicsWorld::~PhysicsWorld() {
    world_.RemoveFrameHook(endOfFrameHook_);
    while (!impl_->entries.empty())
        impl_->RemoveAt(impl_->entries.size() - 1);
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
    impl_->watches.emplace_back();
    ++impl_->unbuilt;
}

void PhysicsWorld::MarkChanged(Collider& collider) {
    if (collider.physics_ == this && collider.physicsSlot_ >= 0)
        impl_->watches[static_cast<std::size_t>(collider.physicsSlot_)].Invalidate();
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.physics_ != this || collider.physicsSlot_ < 0) return;
    impl_->RemoveAt(static_cast<std::size_t>(collider.physicsSlot_));
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync(true);
}

std::size_t PhysicsWorld::ColliderCount() const {
    return impl_->entries.size();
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

} // namespace eng
