#pragma once

#include "engine/core/Fields.h"

#include <string_view>

namespace Tavrin::Core {

/// Storage back end of the save records, as an asset. Only the base for now: the providers themselves and
/// their loaders come with the save/load manager.
class IDataProvider : public eng::Asset {
public:
    static constexpr std::string_view ASSET_TYPE = "IDataProvider";
};

} // namespace Tavrin::Core
