#include "engine/testing/Recorders.h"

#include "fmod/fmod.hpp"

namespace engine {
namespace testing {

namespace {
constexpr const char kAssetPrefix[] = "file:///android_asset/";
}  // namespace

RequestRecorder::RequestRecorder() {
    std::shared_ptr<State> state = _state;
    _id = network::addRequestObserver([state](const network::RequestRecord& record) { state->add(record); });
}

RequestRecorder::~RequestRecorder() { network::removeRequestObserver(_id); }

std::vector<std::string> RequestRecorder::urls() const {
    std::vector<std::string> out;
    for (const network::RequestRecord& record : records()) out.push_back(record.url);
    return out;
}

SoundRecorder::SoundRecorder() {
    std::shared_ptr<State> state = _state;
    _id = FMOD::standin::AddPlayObserver(
        [state](const FMOD::standin::PlayRecord& record) { state->add(shownName(record.name)); });
}

SoundRecorder::~SoundRecorder() { FMOD::standin::RemovePlayObserver(_id); }

std::string SoundRecorder::shownName(const std::string& name) {
    const std::size_t prefix = sizeof(kAssetPrefix) - 1;
    return name.compare(0, prefix, kAssetPrefix) == 0 ? name.substr(prefix) : name;
}

}  // namespace testing
}  // namespace engine
