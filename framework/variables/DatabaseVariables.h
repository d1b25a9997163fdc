#pragma once

#include "framework/variables/GlobalTags.h"
#include "framework/variables/GlobalVariables.h"
#include "framework/variables/Variable.h"

#include "framework/core/IDatabase.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tavrin::Variables {

/// The declarations of the global variables and their tag table, read from
/// content/res/Tavrin/Databases/DatabaseVariables.json. The store works on a private copy.
class DatabaseVariables : public Core::IDatabase {
public:
    static constexpr std::string_view ASSET_TYPE = "DatabaseVariables";

    /// Saved record of the global store ("variables:global"): the variables themselves, not copies, in the
    /// store's order.
    struct Container {
        static constexpr std::string_view RECORD_NAME = "DatabaseVariables.Container";
        std::vector<std::shared_ptr<Variable>> variables;
        template <class V> void Fields(V& v) { v("variables", variables); }
    };

    GlobalTags tags;
    GlobalVariables variables;

    /// The asset, or a new default one (no declarations) when there is none.
    static std::shared_ptr<DatabaseVariables> Load();
    /// The declarations.
    GlobalVariables& GetGlobalVariables() { return variables; }

    void VisitFields(eng::FieldVisitor& v) override { Fields(v); }
    template <class V> void Fields(V& v) {
        v("tags", tags);
        v("variables", variables);
    }
};

/// Logs, as a load skips it, a saved variable whose data type is not the one its declaration has now.
void LogTypeChanged(const std::string& record, const Variable& declared, const Variable& loaded);

} // namespace Tavrin::Variables
