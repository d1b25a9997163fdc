/*
 * Helpers that build action lists for tests and log what those lists run. ListBuilder creates one
 * scene object with an Actions component and appends actions to its list in call order. Each
 * RecordAction or ScriptAction pushes its name and the current frame to a Trace, which the test
 * reads afterwards to check order and spacing. The actions hold that Trace by raw pointer, so it
 * has to outlive the run.
 */
#pragma once

#include "framework/core/Actions.h"
#include "framework/core/IAction.h"
#include "framework/core/IActionsList.h"
#include "framework/core/RegisterCoreTypes.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test {

/// One line per action run: its name and the frame it ran in.
struct Trace {
    struct Line {
        std::string name;
        std::uint64_t frame;
    };
    std::vector<Line> lines;

    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Line& l : lines)
            out.push_back(l.name);
        return out;
    }
};

/// An instant action that records itself.
class RecordAction : public Tavrin::Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    // Must be set before the action runs, because InstantExecute writes through it unchecked;
    // ListBuilder::Record does so.
    Trace* trace = nullptr;
    std::string name;
    eng::SceneObject* lastTarget = nullptr;

    bool InstantExecute(eng::SceneObject* target, Tavrin::Core::ActionArray&, int) override {
        lastTarget = target;
        trace->lines.push_back({name, GetWorld().GetTime().frameCount});
        return true;
    }
};

/// A resumable action: records itself, waits `frames` frames, then ends with the chosen last value.
class ScriptAction : public Tavrin::Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    enum class Last { Int, None, Other, Nothing };

    Trace* trace = nullptr;
    std::string name;
    int frames = 1;
    Last last = Last::Int;
    std::int32_t offset = 0;
    int stopCalls = 0;

    // An ordinary function, not a coroutine: the trace line is written when the routine is made,
    // before its first step. The settings are copied into the routine here, so changing `offset`
    // during a run affects the next Execute, not the current one.
    eng::Routine Execute(eng::SceneObject*, Tavrin::Core::ActionArray&, int) override {
        trace->lines.push_back({name, GetWorld().GetTime().frameCount});
        return Script(frames, last, offset);
    }
    void Stop() override { ++stopCalls; }

private:
    // Static with by-value parameters, so the suspended routine holds no `this` and can still be
    // stepped after the action component has been freed.
    static eng::Routine Script(int frames, Last last, std::int32_t offset) {
        for (int i = 0; i < frames; ++i)
            co_yield eng::Next;
        // Decides the last value the list sees. With `frames` 0 and Last::Nothing the routine ends
        // without yielding at all.
        switch (last) {
        case Last::Int:
            co_yield offset;
            break;
        case Last::None:
            co_yield eng::Next;
            break;
        case Last::Other:
            co_yield eng::WaitSeconds{0.0};
            break;
        case Last::Nothing:
            break;
        }
    }
};

/// Builds one object with an Actions component and its actions, in order; null entries stay empty.
class ListBuilder {
public:
    ListBuilder(eng::World& world, std::string name = "list") : object_(world.CreateObject(std::move(name))) {
        actions_ = &object_.AddComponent<Tavrin::Core::Actions>();
    }

    RecordAction& Record(Trace& trace, std::string name) {
        auto& a = object_.AddComponent<RecordAction>();
        a.trace = &trace;
        a.name = std::move(name);
        Array().emplace_back(&a);
        return a;
    }
    ScriptAction& Script(Trace& trace, std::string name, int frames, ScriptAction::Last last = ScriptAction::Last::Int,
                         std::int32_t offset = 0) {
        auto& a = object_.AddComponent<ScriptAction>();
        a.trace = &trace;
        a.name = std::move(name);
        a.frames = frames;
        a.last = last;
        a.offset = offset;
        Array().emplace_back(&a);
        return a;
    }
    template <class T> T& Add() {
        auto& a = object_.AddComponent<T>();
        Array().emplace_back(&a);
        return a;
    }
    void Empty() { Array().emplace_back(); }

    Tavrin::Core::Actions& Actions() { return *actions_; }
    // Dereferences the list unchecked, which relies on Actions making its list as soon as the
    // component is added.
    Tavrin::Core::IActionsList& List() { return *actions_->actionsList; }
    Tavrin::Core::ActionArray& Array() { return List().actions; }
    eng::SceneObject& Object() { return object_; }

private:
    eng::SceneObject& object_;
    Tavrin::Core::Actions* actions_;
};

} // namespace test
