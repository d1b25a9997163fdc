#pragma once

#include "framework/variables/RegisterVariablesTypes.h"
#include "framework/variables/VariablesEvents.h"
#include "framework/variables/VariablesManager.h"

#include "engine/scene/ResourceLoader.h"

#include "tests/support/WorldFixture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace test {

/// A World whose resources come from tests/framework/variables/fixtures/<root> ("store" declares the
/// variables the tests use), with a recorder of change notifications.
class StoreFixture : public WorldFixture {
protected:
    explicit StoreFixture(const std::string& root = "store") {
        Tavrin::RegisterVariablesTypes();
        Content(root);
    }
    ~StoreFixture() override { W().SetService<eng::ResourceLoader>(nullptr); }

    void Content(const std::string& root) {
        resources = std::make_unique<eng::ResourceLoader>(
            root == "shipped" ? std::string("content") : "tests/framework/variables/fixtures/" + root);
        W().SetService<eng::ResourceLoader>(resources.get());
    }

    /// Records the names it is notified of.
    struct Listener {
        std::vector<std::string> seen;
        void OnChange(std::string_view name) { seen.emplace_back(name); }
        Tavrin::Variables::VariablesEvents::Action Action() { return {this, &Listener::OnChange}; }
    };

    /// `listener` on the changes of `name`.
    void Listen(Listener& listener, std::string_view name) {
        Tavrin::Variables::VariablesManager::events.SetOnChangeGlobal(listener.Action(), name);
    }

    std::unique_ptr<eng::ResourceLoader> resources;
};

} // namespace test
