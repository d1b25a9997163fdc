/*
 * Lets a test declare local and list variables on an object in code and write list changes down as
 * short strings. Both builders put one MBVariable per declaration on the object, gather references
 * to them in order, and hand these to a new LocalVariables or ListVariables component. The
 * recorder subscribes four handlers to the shared VariablesManager::events, and all of them feed
 * one formatter, so the order of notifications across kinds can be compared in a single vector.
 */
#pragma once

#include "framework/variables/ListVariables.h"
#include "framework/variables/LocalVariables.h"
#include "framework/variables/MBVariable.h"
#include "framework/variables/VariablesEvents.h"
#include "framework/variables/VariablesManager.h"

#include "tests/framework/variables/StoreFixture.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace test {

/// Builds local and list variables on objects as a scene would declare them, and records notifications.
class SceneVariables : public StoreFixture {
protected:
    using Variable = Tavrin::Variables::Variable;

    /// A LocalVariables on `object` declaring `declared`, each through an MBVariable of its own.
    Tavrin::Variables::LocalVariables& Locals(eng::SceneObject& object, std::initializer_list<Variable> declared) {
        std::vector<eng::Ref<Tavrin::Variables::MBVariable>> references;
        for (const Variable& v : declared) {
            auto& holder = object.AddComponent<Tavrin::Variables::MBVariable>();
            holder.variable = v;
            references.emplace_back(&holder);
        }
        // Calling this twice on one object adds a second component beside the first and does not
        // extend it, which is how a test sets up duplicate names.
        auto& locals = object.AddComponent<Tavrin::Variables::LocalVariables>();
        locals.references = std::move(references);
        return locals;
    }

    /// A ListVariables of `type` on `object` whose declared items hold `items`.
    Tavrin::Variables::ListVariables& List(eng::SceneObject& object, Tavrin::Variables::DataType type,
                                           std::initializer_list<Tavrin::Variables::Boxed> items) {
        std::vector<eng::Ref<Tavrin::Variables::MBVariable>> references;
        for (const Tavrin::Variables::Boxed& item : items) {
            auto& holder = object.AddComponent<Tavrin::Variables::MBVariable>();
            // Every item gets the same name, so only its place in the references tells items
            // apart.
            holder.variable = Variable("item", type, item);
            references.emplace_back(&holder);
        }
        auto& list = object.AddComponent<Tavrin::Variables::ListVariables>();
        // Type and references are filled in after AddComponent returns, so anything that runs
        // inside that call does not see them yet.
        list.type = type;
        list.references = std::move(references);
        return list;
    }

    /// Every list notification of one object, as "kind index prev>next" with the values' texts ("-" for none).
    struct ListRecorder {
        std::vector<std::string> seen;
        void Note(const char* kind, std::int32_t index, const Tavrin::Variables::Boxed& prev,
                  const Tavrin::Variables::Boxed& next) {
            // An added string "b" at index 1 with no previous value becomes "add 1 ->b", and the
            // removal of "a" at index 0 with no next value becomes "rmv 0 a>-".
            seen.push_back(std::string(kind) + " " + std::to_string(index) + " " + prev.ToText().value_or("-") + ">" +
                           next.ToText().value_or("-"));
        }
        void Any(std::int32_t i, const Tavrin::Variables::Boxed& p, const Tavrin::Variables::Boxed& n) {
            Note("any", i, p, n);
        }
        void Add(std::int32_t i, const Tavrin::Variables::Boxed& p, const Tavrin::Variables::Boxed& n) {
            Note("add", i, p, n);
        }
        void Rmv(std::int32_t i, const Tavrin::Variables::Boxed& p, const Tavrin::Variables::Boxed& n) {
            Note("rmv", i, p, n);
        }
        void Chg(std::int32_t i, const Tavrin::Variables::Boxed& p, const Tavrin::Variables::Boxed& n) {
            Note("chg", i, p, n);
        }
        // The subscriptions hold a pointer to this recorder and are not removed here, so it must
        // stay in place for as long as the object's list can still change.
        void Listen(const eng::SceneObject& object) {
            auto& events = Tavrin::Variables::VariablesManager::events;
            events.StartListenListAdd({this, &ListRecorder::Add}, &object);
            events.StartListenListRmv({this, &ListRecorder::Rmv}, &object);
            events.StartListenListChg({this, &ListRecorder::Chg}, &object);
            events.StartListenListAny({this, &ListRecorder::Any}, &object);
        }
    };
};

} // namespace test
