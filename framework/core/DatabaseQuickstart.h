#pragma once

#include "framework/core/IDatabase.h"

#include "engine/core/Fields.h"

#include <memory>
#include <string_view>

namespace Tavrin::Core {

/// The quick-start settings: no fields of its own, only its Load.
class DatabaseQuickstart : public IDatabase {
public:
    static constexpr std::string_view ASSET_TYPE = "DatabaseQuickstart";

    /// `LoadDatabase<DatabaseQuickstart>()`: the asset, or a default one when there is none.
    static std::shared_ptr<DatabaseQuickstart> Load();

    void VisitFields(eng::FieldVisitor&) override {}
};

} // namespace Tavrin::Core
