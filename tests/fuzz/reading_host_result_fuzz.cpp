// Bytes as the host's "voice_record" and "upload_file" results and as the story reply of the read-aloud
// page: read or dropped, never a crash or a hang; every record stays in one of its six states and keeps
// its place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "QuietSpew.h"
#include "tolvane/reading/RecordPage.h"

using tolvane::reading::RecordPage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    RecordPage::HostResult result;
    RecordPage::ParseHostResult(text, result);
    std::vector<RecordPage::record_info> records;
    RecordPage::ParseStory(text, records);

    // A page of pages without takes and uploaded ones: whatever the results say, nothing is sent.
    NiPointer<RecordPage> page = new RecordPage(nullptr, nullptr, "/fuzz/pak/", 1, "1", "", 0);
    for (int i = 0; i < 4; ++i) {
        RecordPage::record_info record;
        record.sid = i + 1;
        if (i % 2) {
            record.localPath = "/fuzz/take" + std::to_string(i) + ".mp3";
            record.state = RecordPage::kDone;
        }
        page->GetRecords().AddToTail(record);
    }
    page->OnVoiceRecord(text);
    page->OnUploadFileDone(text);
    if (page->GetRecords().Count() != 4) {
        std::abort();
    }
    for (int i = 0; i < page->GetRecords().Count(); ++i) {
        if (page->GetRecords()[i].state > RecordPage::kDone || page->GetRecords()[i].sid != i + 1) {
            std::abort();
        }
    }
    return 0;
}
