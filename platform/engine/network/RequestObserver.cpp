#include "engine/network/RequestObserver.h"

#include "engine/base/ObserverList.h"

namespace engine {
namespace network {

namespace {

ObserverList<RequestRecord>& observers() {
    static auto* all = new ObserverList<RequestRecord>();
    return *all;
}

}  // namespace

int addRequestObserver(RequestObserver observer) { return observers().add(std::move(observer)); }

void removeRequestObserver(int id) { observers().remove(id); }

void notifyRequestObservers(const RequestRecord& record) { observers().notify(record); }

}  // namespace network
}  // namespace engine
