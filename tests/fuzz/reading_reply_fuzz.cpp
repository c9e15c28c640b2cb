// Replies of the reading service through the envelope and each of the module's readers, and the host's
// favourite answers: never a crash, a hang or a read out of bounds, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "QuietSpew.h"
#include "tolvane/ExplainInfoDownloader.h"
#include "tolvane/HistoryInfoDownloader.h"
#include "tolvane/HomePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    std::vector<tolvane::HistoryInfoDownloader::info_t> weeks;
    if (tolvane::HistoryInfoDownloader::ParseWeeks(bytes, weeks)) {
        for (const auto& week : weeks) {
            tolvane::HistoryInfoDownloader::DateText(week.STime, week.ETime);
        }
    }
    std::vector<tolvane::ExplainInfoDownloader::info_t> explanations;
    tolvane::ExplainInfoDownloader::ParseExplanations(bytes, explanations);

    // A page without a screen: its list from the bytes, then the bytes as a favourite answer.
    NiPointer<tolvane::HomePage> page = new tolvane::HomePage(nullptr, "1", 1, 0, 2, 0, 0, 0);
    page->OnHttpLoadingReqDone(bytes, 0);
    for (const auto& entry : page->GetEntries()) {
        tolvane::HomePage::PlayVideoText(entry);
        tolvane::HomePage::WebPageUrl(entry.Contents);
    }
    page->UpdateCollection(bytes);
    return 0;
}
