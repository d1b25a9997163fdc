#pragma once

#include "framework/variables/Boxed.h"
#include "framework/variables/HelperGlobalVariable.h"
#include "framework/variables/HelperListVariable.h"
#include "framework/variables/HelperLocalVariable.h"

#include "engine/core/BoundEvent.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tavrin::Core {

/// The variable sources a selector reads: a global variable by name, a local variable for the invoker, or a
/// list item for the invoker. The selectors derive from it; their scene-file fields `global`, `local` and
/// `list` are these helpers.
struct TargetVariable {
    enum class Source { Global, Local, List };

    TargetVariable() = default;
    /// Copies the helpers only: a copy listens to nothing.
    TargetVariable(const TargetVariable& other) : global(other.global), local(other.local), list(other.list) {}
    TargetVariable& operator=(const TargetVariable& other) {
        if (this != &other) {
            global = other.global;
            local = other.local;
            list = other.list;
        }
        return *this;
    }
    ~TargetVariable();

    // Reading a variable does not change the selector, but the helpers' reads are not const.
    mutable Variables::HelperGlobalVariable global;
    mutable Variables::HelperLocalVariable local;
    mutable Variables::HelperGetListVariable list;

    /// The chosen variable's value for `invoker`; none when the variable, its object or the list is missing.
    Variables::Boxed Read(Source source, eng::SceneObject* invoker) const;

    /// Raises `changed` whenever the chosen variable changes: the global variable by name, the local variable
    /// on the object the local helper resolves to for `invoker`, or any change of the list found for
    /// `invoker`. Listening again first stops the previous subscription.
    void StartListening(Source source, eng::SceneObject* invoker, eng::BoundEvent<>& changed);
    /// Removes the subscription StartListening made; nothing when there is none.
    void StopListening();

    /// The value as a scene object: the object it holds (alive), otherwise none.
    static eng::SceneObject* AsSceneObject(const Variables::Boxed& value);
    /// The value as a point: a 3-vector as it is, a 2-vector as (x, y, 0), an object's position; none for
    /// anything else (a missing object included).
    static std::optional<eng::Vector3> AsPoint(const Variables::Boxed& value);

private:
    void OnGlobalOrLocalChanged(std::string_view name);
    void OnListChanged(std::int32_t index, const Variables::Boxed& previous, const Variables::Boxed& next);

    eng::BoundEvent<>* changed_ = nullptr;
    std::optional<Source> listened_;
    std::string listenedName_;
    /// The instance number of the object listened to; it may be gone when listening stops.
    std::uint64_t listenedObject_ = 0;
};

} // namespace Tavrin::Core
