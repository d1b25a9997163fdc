#pragma once

#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace eng {

/// Engine subsystems made beside the World (scene manager, physics, input, preference store...), found by
/// their type. Holds plain pointers: the owner registers a service and unregisters it before it goes.
class ServiceRegistry {
public:
    /// Registers `service` as the T; null unregisters it.
    template <class T> void Set(T* service) {
        if (service)
            services_[typeid(T)] = service;
        else
            services_.erase(typeid(T));
    }
    /// The registered T, or null.
    template <class T> T* Get() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

private:
    std::unordered_map<std::type_index, void*> services_;
};

} // namespace eng
