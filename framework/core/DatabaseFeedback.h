#pragma once

#include "framework/core/IDatabase.h"

#include "engine/core/Fields.h"

#include <memory>
#include <string_view>

namespace Tavrin::Core {

/// Settings used only by the editor; they have no run-time role, so it lists no fields here.
class DatabaseFeedback : public IDatabase {
public:
    static constexpr std::string_view ASSET_TYPE = "DatabaseFeedback";

    /// `LoadDatabase<DatabaseFeedback>()`: the asset, or a default one when there is none.
    static std::shared_ptr<DatabaseFeedback> Load();

    void VisitFields(eng::FieldVisitor&) override {}
};

} // namespace Tavrin::Core
