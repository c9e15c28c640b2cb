#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Module.h"
#include "VideoCatalog.h"

namespace devserver {

// The files of the video service: "videohtml5/video/<VideoPath>" and "videohtml5/jpg/<VideoImgPath>" of
// the sample catalog, backed by the small clips and covers of fable/video/ and fable/jpg/. Each video is sent
// as its catalog entry says: whole with its length ("plain"), without a length ("chunked"), cut to 500 bytes
// ("short"), or at a fixed rate ("slow", kSlowBytesPerSecond, always with its length).
class VideoAssetsModule : public Module {
public:
    static constexpr size_t kShortBytes = 500;
    static constexpr size_t kSlowBytesPerSecond = 4096;

    std::string Name() const override { return "video-assets"; }
    bool Install(Registry& registry, std::string& error) override;
    void Stopping() override;

    // While on, a slow transfer stops after half of its file until ReleaseSlow, the hold is turned off or the
    // server stops, so that a test can act half way for as long as it needs (tests).
    void HoldSlowAtHalf(bool hold);
    void ReleaseSlow();
    // Slow transfers that reached half of their file.
    int SlowHalfwayCount() const;

private:
    struct Served {
        std::shared_ptr<const std::string> bytes;
        std::string delivery;
        std::string contentType;
    };
    // Waits `seconds` (first the hold, at half); false once the server stops.
    bool Pause(double seconds, bool atHalf);

    std::map<std::string, Served> files_;  // URL path -> what is sent

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    bool hold_ = false;
    unsigned releases_ = 0;
    int halfway_ = 0;
};

}  // namespace devserver
