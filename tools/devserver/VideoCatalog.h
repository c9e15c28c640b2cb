#pragma once

#include <map>
#include <string>
#include <vector>

namespace devserver {

// One video of the sample library, with the file behind its path and how that file is sent.
struct SampleVideo {
    int id = 0;
    int type = 0;
    std::string name;
    std::string imgPath;
    std::string videoPath;
    int watchNum = 0;
    int praiseNum = 0;
    int collectionNum = 0;
    std::string clip;      // below fable/video/
    std::string cover;     // below fable/jpg/
    std::string delivery;  // "plain", "chunked", "short" or "slow"
    bool likeFails = false;
};

struct SampleUser {
    std::vector<int> collected;
    std::vector<int> liked;
    std::vector<int> watched;
};

// "fable/videos.json" of the data folder: the video types with their hot ids, the videos, and the lists of
// the sample users.
struct VideoCatalog {
    static constexpr const char* kFile = "fable/videos.json";

    std::map<int, std::string> typeNames;
    std::map<int, std::vector<int>> hot;
    std::vector<SampleVideo> videos;
    std::map<std::string, SampleUser> users;

    // False, with error set, when the file cannot be read or has not this form.
    bool Load(const std::string& path, std::string& error);
    const SampleVideo* Find(int id) const;
};

}  // namespace devserver
