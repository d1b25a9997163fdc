#include "engine/camera/CameraRegistry.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace eng {

CameraRegistry::CameraRegistry(World& world) : world_(world) {
    world_.SetService<CameraRegistry>(this);
    for (Camera* c : world_.FindAll<Camera>())
        if (c->IsActiveAndEnabled()) cameras_.push_back({Ref<Camera>(c), c});
    hook_ = world_.AddFrameHook(FramePhase::LateLast, [this] { Refresh(); });
    // The view is reported once per frame, after the last late hook (the rig's switcher) has decided it, so
    // a cut is one change and a camera that is shown only for a moment inside a frame is none.
    viewHook_ = world_.AddFrameHook(FramePhase::EndOfFrame, [this] { ReportView(); });
    Refresh();
}

CameraRegistry::~CameraRegistry() {
    world_.RemoveFrameHook(hook_);
    world_.RemoveFrameHook(viewHook_);
    if (world_.GetService<CameraRegistry>() == this) world_.SetService<CameraRegistry>(nullptr);
}

std::vector<Camera*> CameraRegistry::Enabled() const {
    std::vector<Camera*> out;
    for (const Entry& e : cameras_)
        if (Camera* c = e.camera.Get()) out.push_back(c);
    return out;
}

bool CameraRegistry::Erase(const Camera& camera) {
    auto it =
        std::find_if(cameras_.begin(), cameras_.end(), [&camera](const Entry& e) { return e.address == &camera; });
    if (it == cameras_.end()) return false;
    cameras_.erase(it);
    return true;
}

void CameraRegistry::Add(Camera& camera) {
    Erase(camera);
    cameras_.push_back({Ref<Camera>(camera), &camera});
    Refresh();
}

void CameraRegistry::Remove(Camera& camera) {
    if (Erase(camera)) Refresh();
}

void CameraRegistry::Refresh() {
    Camera* best = nullptr;
    for (const Entry& e : cameras_) {
        Camera* c = e.camera.Get();
        // A destroyed camera stays listed until it is freed at the end of the frame; it is never shown.
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (!best || c->depth >= best->depth) best = c;
    }
    if (best != shownAddress_ || shown_.Get() != best) {
        shown_ = Ref<Camera>(best);
        shownAddress_ = best;
        world_.Events().cameraShown.Invoke(best);
    }
}

const CameraRegistry::ViewSource* CameraRegistry::SourceOf(const Camera& camera) const {
    for (const ViewSource& s : sources_)
        if (s.cameraId == camera.InstanceId()) return &s;
    return nullptr;
}

CameraRegistry::ViewSource& CameraRegistry::SourceSlot(Camera& camera) {
    auto it = std::find_if(sources_.begin(), sources_.end(),
                           [&camera](const ViewSource& s) { return s.cameraId == camera.InstanceId(); });
    if (it != sources_.end()) return *it;
    sources_.push_back({Ref<Camera>(camera), camera.InstanceId(), {}, 0, {}, 0});
    return sources_.back();
}

void CameraRegistry::DropEmptySources() {
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(),
                                  [](const ViewSource& s) { return s.sourceId == 0 && s.controlledId == 0; }),
                   sources_.end());
}

void CameraRegistry::SetViewSource(Camera& rendering, SceneObject* shot) {
    ViewSource& slot = SourceSlot(rendering);
    slot.source = Ref<SceneObject>(shot);
    slot.sourceId = shot ? shot->InstanceId() : 0;
    DropEmptySources();
}

void CameraRegistry::SetControlledViewSource(Camera& rendering, SceneObject* source) {
    ViewSource& slot = SourceSlot(rendering);
    slot.controlled = Ref<SceneObject>(source);
    slot.controlledId = source ? source->InstanceId() : 0;
    DropEmptySources();
}

SceneObject* CameraRegistry::ViewObject() const {
    Camera* shown = shown_.Get();
    if (!shown) return nullptr;
    const ViewSource* s = SourceOf(*shown);
    SceneObject* source = nullptr;
    if (s) source = s->sourceId != 0 ? s->source.Get() : s->controlled.Get();
    return source ? source : &shown->Object();
}

void CameraRegistry::ReportView() {
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(), [](const ViewSource& s) { return !s.camera; }),
                   sources_.end());
    // Compared by the ids stored when the source was set: a source destroyed during the frame is no change until
    // the rig names the next one, so one cut is reported once.
    const Camera* shown = shown_.Get();
    const ViewSource* s = shown ? SourceOf(*shown) : nullptr;
    const std::uint64_t id =
        s ? (s->sourceId != 0 ? s->sourceId : s->controlledId) : (shown ? shown->Object().InstanceId() : 0);
    if (id != viewId_) {
        viewId_ = id;
        world_.Events().viewChanged.Invoke(ViewObject());
    }
    if (!shown) {
        fieldOfViewKnown_ = false;
        return;
    }
    const float fov = shown->fieldOfView;
    if (fieldOfViewKnown_ && (fov == fieldOfView_ || (std::isnan(fov) && std::isnan(fieldOfView_)))) return;
    fieldOfViewKnown_ = true;
    fieldOfView_ = fov;
    world_.Events().fieldOfViewChanged.Invoke(fov);
}

} // namespace eng
