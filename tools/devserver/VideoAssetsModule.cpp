/*
 * Loads the catalog's clips and covers into memory at installation, so serving them reads no disk.
 * The request path picks an entry of files_, and the entry's delivery string picks how the bytes
 * go out. files_ is filled in Install and only read afterwards, without a lock; the fields that
 * steer slow transfers are shared between threads under mutex_. A slow transfer calls Pause after
 * each piece, where the test controls and Stopping wake it through changed_.
 */
#include "VideoAssetsModule.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>

#include "DataFiles.h"
#include "Server.h"
#include "base/Spew.h"

namespace devserver {

bool VideoAssetsModule::Install(Registry& registry, std::string& error) {
    VideoCatalog catalog;
    if (!catalog.Load(registry.GetServer().DataPath(VideoCatalog::kFile), error)) {
        return false;
    }
    // Videos that name the same clip or cover share one buffer, keyed by folder and file name.
    std::map<std::string, std::shared_ptr<const std::string>> loaded;
    auto load = [&](const std::string& folder, const std::string& file) -> std::shared_ptr<const std::string> {
        auto found = loaded.find(folder + file);
        if (found != loaded.end()) {
            return found->second;
        }
        std::string contents;
        // An empty name or one with a slash never reaches ReadWholeFile, which is why an error
        // text is filled in below.
        if (file.empty() || file.find('/') != std::string::npos ||
            !ReadWholeFile(registry.GetServer().DataPath("fable/" + folder + file), contents, error)) {
            if (error.empty()) {
                error = "bad file name in the video catalog";
            }
            return nullptr;
        }
        return loaded[folder + file] = std::make_shared<const std::string>(std::move(contents));
    };
    for (const SampleVideo& v : catalog.videos) {
        auto clip = load("video/", v.clip);
        auto cover = load("jpg/", v.cover);
        if (!clip || !cover) {
            return false;
        }
        // When two videos have the same VideoPath, the later one replaces the entry.
        files_["/videohtml5/video/" + v.videoPath] = {clip, v.delivery.empty() ? "plain" : v.delivery, "video/mp4"};
        files_["/videohtml5/jpg/" + v.imgPath] = {cover, "plain", "image/jpeg"};
    }

    Server* server = &registry.GetServer();
    auto serve = [this, server](const httplib::Request& request, httplib::Response& response) {
        auto found = files_.find(request.path);
        if (found == files_.end()) {
            response.status = 404;
            response.set_content("not found", "text/plain; charset=utf-8");
            return;
        }
        const Served& served = found->second;
        if (served.contentType == "video/mp4") {
            // The substr stays in range because video/mp4 entries exist only under that prefix.
            server->Record("video file " + request.path.substr(std::string("/videohtml5/video/").size()) + " (" +
                           served.delivery + ")");
        }
        // The content providers run after this handler has returned; their copy of the pointer
        // keeps the bytes alive.
        std::shared_ptr<const std::string> bytes = served.bytes;
        if (served.delivery == "short") {
            response.set_content(bytes->substr(0, kShortBytes), served.contentType.c_str());
        } else if (served.delivery == "chunked") {
            // Called until done: a clip of 2500 bytes goes out as 1024, 1024 and 452 bytes, then
            // the call at offset 2500 ends it.
            response.set_chunked_content_provider(served.contentType, [bytes](size_t offset, httplib::DataSink& sink) {
                if (offset >= bytes->size()) {
                    sink.done();
                    return true;
                }
                return sink.write(bytes->data() + offset, std::min<size_t>(1024, bytes->size() - offset));
            });
        } else if (served.delivery == "slow") {
            response.set_content_provider(
                bytes->size(), served.contentType,
                [this, bytes](size_t offset, size_t length, httplib::DataSink& sink) {
                    constexpr size_t kPiece = kSlowBytesPerSecond / 8;
                    // A piece is 512 bytes, shortened where it would cross the middle so that a
                    // hold falls exactly there. A file of 2000 bytes goes as 512, 488 (atHalf, up
                    // to 1000), 512 and 488.
                    const bool atHalf = offset < bytes->size() / 2 && offset + kPiece >= bytes->size() / 2;
                    const size_t piece = atHalf ? bytes->size() / 2 - offset : std::min(kPiece, length);
                    if (!sink.write(bytes->data() + offset, piece)) {
                        return false;
                    }
                    return Pause(static_cast<double>(piece) / kSlowBytesPerSecond, atHalf);
                });
        } else {
            response.set_content(*bytes, served.contentType.c_str());
        }
    };
    registry.Get("/videohtml5/video/.*", serve, "videohtml5/video/<VideoPath>");
    registry.Get("/videohtml5/jpg/.*", serve, "videohtml5/jpg/<VideoImgPath>");
    return true;
}

bool VideoAssetsModule::Pause(double seconds, bool atHalf) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (atHalf) {
        ++halfway_;
        changed_.notify_all();
        if (hold_) {
            // Comparing with the count seen on arrival lets one ReleaseSlow free the transfers
            // held now, while one that arrives later waits for the next.
            const unsigned release = releases_;
            changed_.wait(lock, [&] { return stopping_ || !hold_ || releases_ != release; });
        }
    }
    // Paces the transfer: 512 bytes take 0.125 seconds. Once stopping_ is set this returns at
    // once, and the false result cancels the transfer.
    changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return stopping_; });
    return !stopping_;
}

// stopping_ is never reset, so later pauses fail too.
void VideoAssetsModule::Stopping() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
}

void VideoAssetsModule::HoldSlowAtHalf(bool hold) {
    std::lock_guard<std::mutex> lock(mutex_);
    hold_ = hold;
    changed_.notify_all();
}

void VideoAssetsModule::ReleaseSlow() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++releases_;
    changed_.notify_all();
}

int VideoAssetsModule::SlowHalfwayCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return halfway_;
}

}  // namespace devserver
