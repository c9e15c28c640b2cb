#pragma once

#include <map>
#include <memory>
#include <typeindex>

namespace devserver {

// A player's session on the game socket. It outlives the connection that opened it, so that a client whose
// connection dropped can resume it with its token; every module keeps its per-player state in it.
class Session {
public:
    explicit Session(int id) : id_(id) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    int Id() const { return id_; }

    // The module's own state of this session, made on first use. T is the module's private type.
    template <class T>
    T& State() {
        auto& slot = states_[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_shared<T>();
        }
        return *static_cast<T*>(slot.get());
    }

private:
    int id_;
    std::map<std::type_index, std::shared_ptr<void>> states_;
};

}  // namespace devserver
