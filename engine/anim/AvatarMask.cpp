/*
 * Builds bone masks from a list in code or from a JSON file and keeps them as one bit per bone.
 * Load reads the file and hands its JSON to FromJson, which returns a mask only when the whole
 * list is accepted.
 */
#include "engine/anim/AvatarMask.h"

#include "engine/anim/AnimFiles.h"
#include "engine/scene/RecordFields.h"

#include <fmt/format.h>

namespace eng {

namespace {

struct MaskRecord {
    std::vector<HumanBone> bones;
    template <class V> void Fields(V& v) { v("bones", bones); }
};

} // namespace

AvatarMask::AvatarMask(std::initializer_list<HumanBone> bones) {
    for (HumanBone b : bones)
        Set(b, true);
}

// Sets or clears the bit at the bone's value, so a bone of value 3 is bit 8. A value outside the
// bone range, a negative one included, is ignored because it would shift past the known bones.
void AvatarMask::Set(HumanBone bone, bool on) {
    const auto i = static_cast<std::uint32_t>(bone);
    if (i >= HUMAN_BONE_COUNT) return;
    bits_ = on ? bits_ | 1u << i : bits_ & ~(1u << i);
}

std::shared_ptr<AvatarMask> AvatarMask::FromJson(const nlohmann::ordered_json& json, const std::string& file,
                                                 std::vector<std::string>& errors) {
    if (!json.is_object()) {
        errors.push_back(AnimFileError(file, "", "expected an object with the mask's bones"));
        return nullptr;
    }
    MaskRecord record;
    std::vector<std::string> found =
        ReadRecordFields(json, file, "a mask", [&record](FieldVisitor& v) { record.Fields(v); });
    if (!found.empty()) {
        errors.insert(errors.end(), found.begin(), found.end());
        return nullptr;
    }
    // Checked before the mask is made, so a missing list ends in null and not in a mask without
    // bones.
    if (!RequireMember(json, "bones", file, "", errors)) return nullptr;
    auto mask = std::make_shared<AvatarMask>();
    for (std::size_t i = 0; i < record.bones.size(); ++i) {
        // The mask built so far doubles as the record of bones already seen: in ["Spine", "Chest",
        // "Spine"] the error points at /bones/2.
        if (mask->Has(record.bones[i])) {
            errors.push_back(AnimFileError(file, fmt::format("/bones/{}", i),
                                           fmt::format("{} is listed twice", HumanBoneName(record.bones[i]))));
            return nullptr;
        }
        mask->Set(record.bones[i], true);
    }
    return mask;
}

std::shared_ptr<AvatarMask> AvatarMask::Load(ResourceLoader& resources, std::string_view path,
                                             std::vector<std::string>& errors) {
    std::string file;
    const std::optional<nlohmann::ordered_json> json = ReadAnimFile(resources, path, file, errors);
    if (!json) return nullptr;
    std::shared_ptr<AvatarMask> mask = FromJson(*json, file, errors);
    if (mask) mask->path = std::string(path);
    return mask;
}

} // namespace eng
