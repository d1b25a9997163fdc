#pragma once

#include "game/bullettime/TrackcamPathController.h"

#include <cstdint>

/// A track template for the view beside the flying bullet. Such a track travels with the bullet, so it is always
/// clear.
class TrackcamBulletPathController : public TrackcamPathController {
public:
    /// A layer mask set in the editor; nothing reads it.
    std::int32_t mask = 0;

    template <class V> void Fields(V& v) { v("mask", mask); }

    /// Always true.
    bool CheckIfPathISClear(const eng::Transform& target, float distance, eng::Quaternion orientation) override;
};
