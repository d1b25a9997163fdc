/*
 * Keeps a list of renderers with their last known visibility and tells an object's handlers when
 * that visibility changes. Add and Remove only mark entries as listed or not; Refresh, run by the
 * end-of-frame hook, does the rest. It tests the entries against the camera frusta, collects the
 * changes, drops entries that are off, and only then calls handlers. The map from instance id to
 * list position must be rebuilt whenever entries move.
 */
#include "engine/graphics/RendererVisibility.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/camera/Frustum.h"
#include "engine/core/Guarded.h"
#include "engine/core/World.h"
#include "engine/graphics/RenderBounds.h"
#include "engine/graphics/VisibilityHandler.h"

#include <memory>
#include <utility>

namespace eng {

namespace {

// A component that is no Behavior has no enabled state to ask about, so it counts as live until it
// is destroyed.
bool Live(const Component& c) {
    if (c.IsDestroyed()) return false;
    const auto* b = dynamic_cast<const Behavior*>(&c);
    return !b || b->IsActiveAndEnabled();
}

std::vector<Frustum> Views(World& world) {
    std::vector<Camera*> cameras;
    if (const CameraRegistry* registry = world.GetService<CameraRegistry>())
        cameras = registry->Enabled();
    else
        cameras = world.FindAll<Camera>();
    std::vector<Frustum> views;
    for (const Camera* c : cameras) {
        if (!c || !c->IsActiveAndEnabled() || c->IsDestroyed()) continue;
        const Rect r = c->PixelRect();
        // Written as a negated comparison so that a NaN size is skipped as well as zero and
        // negative ones.
        if (!(r.width > 0.0f) || !(r.height > 0.0f)) continue; // a camera without viewport draws nothing
        views.push_back(CameraFrustum(*c));
    }
    return views;
}

} // namespace

RendererVisibility::RendererVisibility(World& world) : world_(world) {
    world_.SetService<RendererVisibility>(this);
    hook_ = world_.AddFrameHook(FramePhase::EndOfFrame, [this] { Refresh(); });
    // Renderers enabled before this object existed never reported here, so they are added now; one
    // that reports again later finds its entry in Add.
    for (ShapeRenderer* r : world_.FindAll<ShapeRenderer>())
        Add(*r);
}

RendererVisibility::~RendererVisibility() {
    world_.RemoveFrameHook(hook_);
    // Clears the service only if it is still this object, so that a replacement registered
    // meanwhile stays.
    if (world_.GetService<RendererVisibility>() == this) world_.SetService<RendererVisibility>(nullptr);
}

bool RendererVisibility::IsVisible(const ShapeRenderer& renderer) const {
    const auto it = index_.find(renderer.InstanceId());
    return it != index_.end() && entries_[it->second].visible;
}

void RendererVisibility::Add(ShapeRenderer& renderer) {
    const std::uint64_t id = renderer.InstanceId();
    if (const auto it = index_.find(id); it != index_.end()) {
        // Removed and added again before the next Refresh: the entry keeps its place and its
        // `visible` flag, so a renderer still in view causes no notice.
        entries_[it->second].listed = true;
        return;
    }
    index_.emplace(id, entries_.size());
    entries_.push_back({Ref<ShapeRenderer>(renderer), Ref<SceneObject>(renderer.Object()), id, true, false});
}

void RendererVisibility::Remove(const ShapeRenderer& renderer) {
    // The entry stays until Refresh, which needs its old `visible` value to decide whether
    // OnLeftView is due.
    if (const auto it = index_.find(renderer.InstanceId()); it != index_.end()) entries_[it->second].listed = false;
}

void RendererVisibility::Refresh() {
    const std::vector<Frustum> views = Views(world_);
    std::vector<std::pair<Ref<SceneObject>, bool>> changes;
    for (Entry& e : entries_) {
        const ShapeRenderer* r = e.renderer.Get();
        bool seen = false;
        // An entry that is unlisted, destroyed or disabled falls through with `seen` false, which
        // turns a formerly visible one into a change.
        if (e.listed && r && r->IsActiveAndEnabled() && !views.empty()) {
            const Bounds box = RenderBounds(*r);
            for (const Frustum& f : views)
                if (f.Intersects(box)) {
                    seen = true;
                    break;
                }
        }
        if (seen == e.visible) continue;
        e.visible = seen;
        changes.emplace_back(e.object, seen);
    }

    // Entries that are off for good are all out of view by now; closing the gaps keeps the order of the rest.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].listed || !entries_[i].renderer) continue;
        // With A, B, C and B dropped, C moves from position 2 to 1 and `kept` ends at 2; the test
        // avoids moving an entry onto itself.
        if (kept != i) entries_[kept] = std::move(entries_[i]);
        ++kept;
    }
    if (kept != entries_.size()) {
        entries_.resize(kept);
        index_.clear();
        for (std::size_t i = 0; i < entries_.size(); ++i)
            index_.emplace(entries_[i].id, i);
    }

    // Walks the local list, not `entries_`, because a handler that enables a renderer can make Add
    // grow `entries_` during the loop.
    for (const auto& [object, visible] : changes)
        if (SceneObject* o = object.Get()) Deliver(*o, visible);
}

void RendererVisibility::Deliver(SceneObject& object, bool visible) {
    // Held while calling: a handler may add or destroy components of its own object.
    std::vector<std::shared_ptr<Component>> handlers;
    for (const auto& c : object.Components())
        if (dynamic_cast<IVisibilityHandler*>(c.get())) handlers.push_back(c);
    for (const auto& c : handlers) {
        // Checked just before each call, since an earlier handler may have disabled or destroyed
        // this one.
        if (!Live(*c)) continue;
        auto* h = dynamic_cast<IVisibilityHandler*>(c.get());
        Guarded(world_.GetLog(), "visibility handler", *c, [h, visible] {
            if (visible)
                h->OnEnteredView();
            else
                h->OnLeftView();
        });
    }
}

} // namespace eng
