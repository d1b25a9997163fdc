#pragma once

#include "engine/anim/HumanoidBones.h"
#include "engine/core/Fields.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class ResourceLoader;

/// The humanoid bones a layer of animation acts on; the others keep what the layers below made of them. Loaded
/// from `content/res/<path>.json`, `{"bones": ["Spine", "Chest", ...]}`, or made in code.
class AvatarMask final : public Asset {
public:
    static constexpr std::string_view ASSET_TYPE = "AvatarMask";

    AvatarMask() = default;
    explicit AvatarMask(std::initializer_list<HumanBone> bones);

    bool Has(HumanBone bone) const {
        const auto i = static_cast<std::uint32_t>(bone);
        return i < HUMAN_BONE_COUNT && (bits_ >> i & 1u) != 0;
    }
    void Set(HumanBone bone, bool on);
    /// One bit per HumanBone, by its value.
    std::uint32_t Bits() const { return bits_; }

    /// Reads a mask file's JSON; on failure returns null and appends "FILE: /pointer: message" lines to `errors`.
    [[nodiscard]] static std::shared_ptr<AvatarMask>
    FromJson(const nlohmann::ordered_json& json, const std::string& file, std::vector<std::string>& errors);
    /// Reads `<content>/res/<path>.json`; null with the errors when it is missing or wrong.
    [[nodiscard]] static std::shared_ptr<AvatarMask> Load(ResourceLoader& resources, std::string_view path,
                                                          std::vector<std::string>& errors);

private:
    std::uint32_t bits_ = 0;
};

} // namespace eng
