#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Tavrin::Characters {

/// Animates a Character's visible model: it sits on the character's object and drives the engine animator on
/// the model, a child object. For now it only names that animator; the movement parameters, states and gestures
/// come with the full animation work.
class CharacterAnimator : public eng::Behavior {
public:
    /// The model's animator.
    eng::Ref<eng::Animator> animator;

    template <class V> void Fields(V& v) { v("animator", animator); }
};

} // namespace Tavrin::Characters
