/*
 * Collects the operations a type offers and raises the bindings that refer to them. Add fills the
 * caller's operation list, bindings keep raw pointers into it, and RaiseBindings resolves each
 * target and picks its argument before calling.
 */
#include "engine/core/BoundEvent.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace eng {

std::string_view BindingKindName(BindingKind kind) {
    switch (kind) {
    case BindingKind::None:
        return "nothing";
    case BindingKind::Bool:
        return "true or false";
    case BindingKind::Int:
        return "an integer";
    case BindingKind::Float:
        return "a number";
    case BindingKind::String:
        return "a string";
    case BindingKind::Object:
        return "a scene object";
    case BindingKind::Other:
        break;
    }
    return "a value no operation takes";
}

void BindableOperations::Add(std::string_view name, BindingKind kind,
                             std::function<void(void*, const BindingValue&)> call) {
    auto op =
        std::make_unique<BindableOperation>(BindableOperation{std::string(name), kind, onObject_, std::move(call)});
    // The list owns operations through unique_ptr, so their addresses also survive growth of the
    // vector.
    for (auto& existing : into_)
        if (existing->name == name) {
            // Replaced in place: recorded bindings keep pointing at a live operation.
            *existing = std::move(*op);
            return;
        }
    into_.push_back(std::move(op));
}

void BoundEventBase::RaiseBindings(const BindingValue& argument) const {
    // By index, each binding copied before its call: an operation may add bindings to this very event.
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        // This reference may dangle once the call adds a binding and the vector reallocates, so
        // nothing reads it after the call. The size is reread each pass, so a binding appended
        // meanwhile is raised too.
        const Binding& b = bindings_[i];
        const BindableOperation* op = b.operation;
        if (op == nullptr) continue;
        void* target = nullptr;
        if (op->onObject)
            target = b.object.Get();
        else
            target = b.component.Get();
        if (target == nullptr) continue;
        switch (b.source) {
        case Binding::Source::None:
            op->call(target, BindingValue{});
            break;
        case Binding::Source::Event:
            op->call(target, argument);
            break;
        case Binding::Source::Constant: {
            // Copied because the operation receives it by reference and could otherwise see it
            // move with the vector.
            const BindingValue constant = b.constant;
            op->call(target, constant);
            break;
        }
        }
    }
}

} // namespace eng
