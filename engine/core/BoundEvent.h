#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

class Component;
class SceneObject;

/// What an operation takes, or what an event passes.
enum class BindingKind : std::uint8_t { None, Bool, Int, Float, String, Object, Other };

/// The kind as error messages name it ("a number").
std::string_view BindingKindName(BindingKind kind);

/// The argument an operation is called with: nothing, or a value of a bindable kind.
using BindingValue = std::variant<std::monostate, bool, std::int32_t, float, std::string>;

/// An operation a type offers to bound events: called on a target of that type with nothing or one argument.
struct BindableOperation {
    std::string name;
    /// None, Bool, Int, Float or String.
    BindingKind parameter = BindingKind::None;
    /// Called on a scene object rather than a component.
    bool onObject = false;
    /// `target` is the SceneObject* (onObject) or the Component*; `argument` holds the parameter's kind.
    std::function<void(void* target, const BindingValue& argument)> call;
};

namespace detail {
template <class P> constexpr BindingKind KindOf() {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, bool>)
        return BindingKind::Bool;
    else if constexpr (std::is_same_v<D, std::int32_t>)
        return BindingKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return BindingKind::Float;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return BindingKind::String;
    else if constexpr (std::is_convertible_v<D, const SceneObject*>)
        return BindingKind::Object;
    else
        return BindingKind::Other;
}
} // namespace detail

/// Collects the operations a type makes bindable. A component type lists them next to its fields,
/// `static void Operations(eng::BindableOperations& ops) { ops("SlowDownTime", &T::SlowDownTime); }`, and the
/// type registry calls it once when the type is registered. Parameters may be bool, int32, float or a string.
class BindableOperations {
public:
    BindableOperations(std::vector<std::unique_ptr<BindableOperation>>& into, bool onObject)
        : into_(into), onObject_(onObject) {}

    template <class T, class R> void operator()(std::string_view name, R (T::*fn)()) {
        Add(name, BindingKind::None, [fn](void* target, const BindingValue&) { (Self<T>(target)->*fn)(); });
    }
    template <class T, class R, class P> void operator()(std::string_view name, R (T::*fn)(P)) {
        constexpr BindingKind kind = detail::KindOf<P>();
        static_assert(kind != BindingKind::Object && kind != BindingKind::Other,
                      "a bindable operation takes bool, int32, float or a string");
        using Stored = std::conditional_t<kind == BindingKind::String, std::string, std::remove_cvref_t<P>>;
        Add(name, kind,
            [fn](void* target, const BindingValue& argument) { (Self<T>(target)->*fn)(std::get<Stored>(argument)); });
    }

private:
    template <class T> static T* Self(void* target) {
        if constexpr (std::is_same_v<T, SceneObject>)
            return static_cast<SceneObject*>(target);
        else
            return static_cast<T*>(static_cast<Component*>(target));
    }
    /// Adds the operation, or replaces one of the same name.
    void Add(std::string_view name, BindingKind kind, std::function<void(void*, const BindingValue&)> call);

    std::vector<std::unique_ptr<BindableOperation>>& into_;
    bool onObject_;
};

/// One binding of a bound event, as scene data wires it: a target, an operation its type registers, and where
/// the argument comes from.
struct Binding {
    enum class Source : std::uint8_t {
        None,     ///< the operation takes nothing
        Event,    ///< the event's own argument
        Constant, ///< `constant`
    };
    /// The target of an object operation.
    Ref<SceneObject> object;
    /// The target of a component operation.
    Ref<Component> component;
    /// Null: the binding does nothing.
    const BindableOperation* operation = nullptr;
    Source source = Source::None;
    BindingValue constant;
};

/// What every bound event has, whatever its argument: the kind it passes and its bindings.
class BoundEventBase {
public:
    /// The kind of the event's own argument (None for an event without one).
    BindingKind ArgumentKind() const { return argument_; }
    /// The bindings, in the order they are raised; scene files fill them.
    std::vector<Binding>& Bindings() { return bindings_; }
    const std::vector<Binding>& Bindings() const { return bindings_; }

protected:
    explicit BoundEventBase(BindingKind argument) : argument_(argument) {}
    /// Calls each binding in order, skipping those whose target is destroyed; `argument` is the event's own.
    void RaiseBindings(const BindingValue& argument) const;

private:
    BindingKind argument_;
    std::vector<Binding> bindings_;
};

/// An observer that scene data wires: zero or one typed argument, bindings read from scene files (raised
/// first, in binding order) and then listeners added in code (an Event's, in the order they were added).
/// Everything runs synchronously inside Invoke; a binding whose target is destroyed is skipped.
template <class... Args> class BoundEvent : public BoundEventBase {
    static_assert(sizeof...(Args) <= 1, "a bound event has zero or one argument");

public:
    using Fn = typename Event<Args...>::Fn;
    using Listener = typename Event<Args...>::Listener;

    BoundEvent() : BoundEventBase(Kind()) {}

    /// Adds a listener in code; the id removes it again.
    template <class F>
    requires(std::is_invocable_v<F&, Args...> && !std::is_same_v<std::decay_t<F>, Listener>) int Add(F&& fn) {
        return listeners_.Add(std::forward<F>(fn));
    }
    /// Adds a listener that is skipped once `target` is destroyed.
    template <class T> int Add(const T& target, Fn fn) { return listeners_.Add(target, std::move(fn)); }
    /// Adds a listener with an identity.
    int Add(Listener listener) { return listeners_.Add(std::move(listener)); }
    void Remove(int id) { listeners_.Remove(id); }
    void Remove(const Listener& listener) { listeners_.Remove(listener); }
    /// Listeners added in code (bindings not counted).
    std::size_t Count() const { return listeners_.Count(); }
    /// Removes the listeners added in code; the bindings stay.
    void Clear() { listeners_.Clear(); }

    /// Raises the bindings, then the listeners.
    void Invoke(Args... args) const {
        if (!Bindings().empty()) RaiseBindings(Value(args...));
        listeners_.Invoke(args...);
    }

private:
    static constexpr BindingKind Kind() {
        if constexpr (sizeof...(Args) == 0)
            return BindingKind::None;
        else
            return detail::KindOf<Args...>();
    }
    static BindingValue Value() { return {}; }
    template <class A> static BindingValue Value(const A& a) {
        constexpr BindingKind kind = detail::KindOf<A>();
        if constexpr (kind == BindingKind::Bool)
            return BindingValue(std::in_place_type<bool>, a);
        else if constexpr (kind == BindingKind::Int)
            return BindingValue(std::in_place_type<std::int32_t>, a);
        else if constexpr (kind == BindingKind::Float)
            return BindingValue(std::in_place_type<float>, a);
        else if constexpr (kind == BindingKind::String)
            return BindingValue(std::in_place_type<std::string>, a);
        else
            return {};
    }

    Event<Args...> listeners_;
};

} // namespace eng
