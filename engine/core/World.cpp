/*
 * Drives one run from construction to teardown: it advances the clocks, runs the stages of a frame
 * in a fixed order and finally destroys the objects in its scenes. Quit and the destructor share
 * TearDown, and quit_ records that it has finished. Since user code can call Quit in the middle of
 * a frame, Step and RunFixedSteps test quit_ between stages. Each World also remembers the one
 * that was current before it, and puts it back when it ends as the current one.
 */
#include "engine/core/World.h"

#include "engine/core/Guarded.h"
#include "engine/core/StaticReset.h"

#include <cmath>

namespace eng {

namespace {
World* gCurrent = nullptr;

/// Clears a flag on every way out of a scope.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};
} // namespace

World::World() : routines_(std::make_unique<RoutineScheduler>(log_, time_)) {
    StaticReset::RunAll();
    previousCurrent_ = gCurrent;
    gCurrent = this;
    layerNames_[0] = "Default";
    layerNames_[IGNORE_RAYCAST_LAYER] = "Ignore Raycast";
    log_.AddSink([this](LogLevel level, std::string_view text) { events_.logWritten.Invoke(level, text); });
}

World::~World() {
    if (!quit_) {
        // Set before the teardown, so that a Quit called from one of its hooks returns at once.
        quitting_ = true;
        TearDown();
    }
    // Routines started after a quit, while the members their frames may reach still exist.
    routines_->StopAll();
    // What teardown leaves: detached objects (template prototypes), which never ran hooks, and components
    // a frame destructor may have queued since.
    pendingObjectFrees_.clear();
    pendingComponentFrees_.clear();
    // Each object lets go of its components while all the listed objects still exist; only then
    // are the objects themselves released.
    for (auto& o : objects_)
        o->components_.clear();
    objects_.clear();
    if (gCurrent == this) gCurrent = previousCurrent_;
}

World* World::Current() {
    return gCurrent;
}

void World::Quit() {
    if (quitting_) return;
    quitting_ = true;
    RunQuitHooks();
    TearDown();
}

void World::RunQuitHooks() {
    std::vector<std::shared_ptr<SceneObject>> all;
    auto collect = [&all](Scene& s) {
        for (auto* r : s.Roots()) {
            for (std::vector<Transform*> stack{&r->GetTransform()}; !stack.empty();) {
                Transform* t = stack.back();
                stack.pop_back();
                all.push_back(t->Object().shared_from_this());
                const auto& ch = t->Children();
                // Pushed in reverse so the first child is popped first: a root with children A and
                // B gives root, A, everything under A, then B.
                for (auto it = ch.rbegin(); it != ch.rend(); ++it)
                    stack.push_back(*it);
            }
        }
    };
    for (const auto& s : scenes_.Loaded())
        collect(*s);
    collect(scenes_.Kept());
    for (auto& o : all) {
        // A copy, because a quit hook may add or remove components. The flags are tested just
        // before each call, so a component destroyed by an earlier hook is skipped.
        auto comps = o->components_;
        for (auto& c : comps)
            if (c->created_ && !c->destroyed_) Guarded(log_, "quit", *c, [&c] { c->OnQuit(); });
    }
}

void World::TearDown() {
    // Scenes in load order, then the kept objects; hooks that run meanwhile may destroy more, which the
    // flush takes.
    std::vector<Scene*> scenes;
    for (const auto& s : scenes_.Loaded())
        scenes.push_back(s.get());
    scenes.push_back(&scenes_.Kept());
    for (Scene* s : scenes) {
        // A copy, since destroying a root can change the scene's own list during the loop.
        auto roots = s->Roots();
        for (auto* r : roots)
            DestroyImmediate(*r);
    }
    FlushDestroys();
    routines_->StopAll();
    firstFrames_.Clear();
    mainThread_.Clear();
    StaticReset::RunAll();
    quit_ = true;
}

void World::SetTimeScale(float scale) {
    // Infinity would make the fixed-step loop's lag infinite; NaN compares false with everything.
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        log_.Error("Time scale {} refused: it must be finite and zero or positive", scale);
        return;
    }
    if (scale == time_.timeScale) return;
    time_.timeScale = scale;
    events_.timeScaleChanged.Invoke(scale);
}

void World::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    events_.pausedChanged.Invoke(paused);
}

void World::SetFixedDeltaTime(float seconds) {
    if (seconds > 0.0f && std::isfinite(seconds)) time_.fixedDeltaTime = seconds;
}

void World::SetMaximumDeltaTime(float seconds) {
    if (seconds > 0.0f && std::isfinite(seconds)) time_.maximumDeltaTime = seconds;
}

// Frame

void World::Step(float dt) {
    if (quit_) return;
    const FlagScope stepping(stepping_);
    ++time_.frameCount;
    // A negative or NaN `dt` counts as 0, as does a paused frame; the frame is still counted.
    const float udt = dt > 0.0f && !paused_ ? dt : 0.0f;
    time_.unscaledDeltaTime = udt;
    time_.realTime += udt;
    // The cap applies to game time only, and before scaling. With a maximum of 0.1 and a time
    // scale of 2, a `dt` of 0.5 moves real time by 0.5 and game time by 0.2.
    const float clamped = udt > time_.maximumDeltaTime ? time_.maximumDeltaTime : udt;
    const float scaledDt = clamped * time_.timeScale;
    time_.deltaTime = scaledDt;
    time_.time += scaledDt;

    mainThread_.Run(log_);
    // A callback may have called Quit, which tears the World down before it returns, so the later
    // stages must not run.
    if (quit_) return;
    hooks_.Run(FramePhase::Input, log_);
    if (quit_) return;
    RunFixedSteps(scaledDt);
    if (quit_) return;
    firstFrames_.Run(log_, phases_);
    phases_.RunUpdates(log_, quit_);
    if (quit_) return;
    routines_->Tick();
    hooks_.Run(FramePhase::PointerUi, log_);
    hooks_.Run(FramePhase::Animation, log_);
    if (quit_) return;
    phases_.RunLateUpdates(log_, quit_);
    hooks_.Run(FramePhase::LateCamera, log_);
    hooks_.Run(FramePhase::LateLast, log_);
    if (quit_) return;
    // Objects destroyed during the frame stay allocated through the late hooks and are freed here,
    // before the end-of-frame hooks run.
    FlushDestroys();
    hooks_.Run(FramePhase::EndOfFrame, log_);
}

void World::RunFixedSteps(float scaledDt) {
    if (!(time_.timeScale > 0.0f)) return;
    const double step = time_.fixedDeltaTime;
    const int due = fixedSteps_.Advance(scaledDt, step, time_.frameCount, log_);
    for (int i = 0; i < due; ++i) {
        time_.inFixedStep = true;
        // Code in a fixed step reads the step length as its frame time. The scaled frame time is
        // put back before the quit test, so it is restored on either way out.
        time_.deltaTime = time_.fixedDeltaTime;
        phases_.RunFixedSteps(log_, quit_);
        hooks_.Run(FramePhase::FixedStep, log_);
        time_.fixedTime += step;
        time_.inFixedStep = false;
        time_.deltaTime = scaledDt;
        if (quit_) return;
    }
}

} // namespace eng
