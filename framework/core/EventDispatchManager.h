#pragma once

#include "framework/core/Dispatcher.h"
#include "framework/core/Singleton.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class SceneObject;
} // namespace eng

namespace Tavrin::Core {

/// The process-wide bus of named events. Names are normalised before every lookup: white space trimmed at
/// both ends, each " " replaced by "-", then lower-cased (so "Enemy Shot" and " ENEMY SHOT " name
/// "enemy-shot"). Listeners run at once, in subscription order, on the listeners registered when the dispatch
/// began. Kept across scene loads; main thread only.
class EventDispatchManager : public Singleton<EventDispatchManager> {
public:
    /// Calls every listener of `name` with `invoker` (may be null), after raising the dispatch as the World's
    /// RunEvents::namedEventDispatched. An exception from a listener ends the dispatch and reaches the caller.
    void Dispatch(std::string_view name, eng::SceneObject* invoker);
    /// Appends `callback` to the listeners of `name`.
    void Subscribe(std::string_view name, EventCallback callback);
    /// Removes every listener of `name` with the same owner and handler as `callback`.
    void Unsubscribe(std::string_view name, const EventCallback& callback);
    /// Normalised names of every event mentioned so far, in order of first mention (also those without
    /// listeners).
    std::vector<std::string> GetSubscribedKeys() const;

    /// Starts the manager with an empty map of events.
    void OnCreate() override;

private:
    /// One named event: its normalised name and listeners. Entries are never removed.
    struct Entry {
        std::string name;
        std::uint64_t hash = 0;
        Dispatcher dispatcher;
    };

    /// Normalises `eventName` in place (the view then names the entry's own key) and makes its entry when
    /// missing.
    Dispatcher& RequireInit(std::string_view& eventName);

    /// The entry of a normalised name, or null.
    Entry* Find(std::string_view name, std::uint64_t hash) const;
    /// The entry of `name` once normalised, made when missing.
    Entry& FindOrAddNormalised(std::string_view name);
    /// Adds the entry of a normalised name that has none.
    Entry& Add(std::string_view name, std::uint64_t hash);

    /// A slot of the index: the entry's hash beside it, so most probes read one slot only.
    struct Slot {
        std::uint64_t hash = 0;
        Entry* entry = nullptr; // null: free
    };

    // The map of events: entries in first-mention order, found through an open-addressing index of a
    // power-of-two size (no division per lookup), at most half full.
    std::vector<std::unique_ptr<Entry>> events;
    std::vector<Slot> slots_;
    // Reused for names that need changing, so a dispatch does not allocate.
    std::string scratch_;
    std::string unicodeScratch_;
};

} // namespace Tavrin::Core
