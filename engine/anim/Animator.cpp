#include "engine/anim/Animator.h"

#include "engine/core/World.h"

#include <cmath>

namespace eng {

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Writable(name, AnimatorParameterKind::Bool); v && v->b != value) {
        v->b = value;
        Changed(name, value);
    }
}

bool Animator::GetBool(std::string_view name) const {
    const Value* v = Find(name);
    return v && (v->kind == AnimatorParameterKind::Bool || v->kind == AnimatorParameterKind::Trigger) && v->b;
}

void Animator::SetFloat(std::string_view name, float value) {
    // NaN over NaN is no change; 0 over -0 neither.
    if (Value* v = Writable(name, AnimatorParameterKind::Float);
        v && !(v->f == value || (std::isnan(v->f) && std::isnan(value)))) {
        v->f = value;
        Changed(name, value);
    }
}

float Animator::GetFloat(std::string_view name) const {
    const Value* v = Find(name);
    return v && v->kind == AnimatorParameterKind::Float ? v->f : 0.0f;
}

void Animator::SetInteger(std::string_view name, std::int32_t value) {
    if (Value* v = Writable(name, AnimatorParameterKind::Int); v && v->i != value) {
        v->i = value;
        Changed(name, value);
    }
}

std::int32_t Animator::GetInteger(std::string_view name) const {
    const Value* v = Find(name);
    return v && v->kind == AnimatorParameterKind::Int ? v->i : 0;
}

void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Writable(name, AnimatorParameterKind::Trigger); v && !v->b) {
        v->b = true;
        Changed(name, true);
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Writable(name, AnimatorParameterKind::Trigger); v && v->b) {
        v->b = false;
        Changed(name, false);
    }
}

bool Animator::HasParameter(std::string_view name) const {
    return Find(name) != nullptr;
}

bool Animator::ParameterKind(std::string_view name, AnimatorParameterKind& kind) const {
    const Value* v = Find(name);
    if (!v) return false;
    kind = v->kind;
    return true;
}

void Animator::EnsureValues() const {
    if (valuesReady_) return;
    valuesReady_ = true;
    values_.reserve(parameters.size());
    order_.reserve(parameters.size());
    for (const AnimatorParameter& p : parameters) {
        if (values_.find(p.name) != values_.end()) {
            GetWorld().GetLog().Warning("Animator of '{}' declares parameter '{}' twice; the first one counts", Name(),
                                        p.name);
            continue;
        }
        Value& v = Add(p.name, p.kind);
        v.b = (p.kind == AnimatorParameterKind::Bool || p.kind == AnimatorParameterKind::Trigger) && p.defaultBool;
        v.f = p.kind == AnimatorParameterKind::Float ? p.defaultFloat : 0.0f;
        v.i = p.kind == AnimatorParameterKind::Int ? p.defaultInt : 0;
    }
}

Animator::Value* Animator::Find(std::string_view name) const {
    EnsureValues();
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

Animator::Value& Animator::Add(std::string_view name, AnimatorParameterKind kind) const {
    auto& entry = *values_.emplace(std::string(name), Value{kind}).first;
    order_.push_back(&entry);
    return entry.second;
}

Animator::Value* Animator::Writable(std::string_view name, AnimatorParameterKind kind) {
    if (Value* v = Find(name)) {
        if (v->kind == kind) return v;
        GetWorld().GetLog().Warning("Animator of '{}': parameter '{}' is a {}, not a {}", Name(), name,
                                    EnumOf<AnimatorParameterKind>().NameOf(static_cast<std::int64_t>(v->kind)),
                                    EnumOf<AnimatorParameterKind>().NameOf(static_cast<std::int64_t>(kind)));
        return nullptr;
    }
    return &Add(name, kind);
}

void Animator::Changed(std::string_view name, AnimatorValue value) {
    GetWorld().Events().animatorParameterChanged.Invoke(*this, name, value);
}

} // namespace eng
