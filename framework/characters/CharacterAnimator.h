#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace Tavrin::Characters {

/// Animates a Character's visible model: it sits on the character's object and drives the engine animator on
/// the model, a child object. For now it names that animator and passes on the character's jumps and dashes;
/// the per-frame movement parameters, states and gestures come with the full animation work.
class CharacterAnimator : public eng::Behavior {
public:
    /// The model's animator.
    eng::Ref<eng::Animator> animator;

    template <class V> void Fields(V& v) { v("animator", animator); }

    /// A jump was accepted: "JumpChain" = `jumpChain`, and the "Jump" trigger set. Nothing without an animator.
    void Jump(std::int32_t jumpChain) {
        if (eng::Animator* model = animator.Get()) {
            model->SetInteger("JumpChain", jumpChain);
            model->SetTrigger("Jump");
        }
    }
    /// A dash started: "IsDashing" jumps to 1. Nothing without an animator.
    void Dash() {
        if (eng::Animator* model = animator.Get()) model->SetFloat("IsDashing", 1.0f);
    }
};

} // namespace Tavrin::Characters
