// Question sets from the interface service: no crash, no read past the bytes; a set that is taken has a known
// question type and at least one group, and every media value it names lies below the picture root.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "QuietSpew.h"
#include "examine/ExamineMedia.h"
#include "examine/QuizDataController.h"
#include "util/AppSettings.h"

namespace {

constexpr const char* kRoot = "http://pic.test/res";

void CheckMedia(const std::string& value) {
    if (examine::KindOf(value, kRoot) == examine::MediaKind::kText) {
        return;
    }
    const std::string rest = value.substr(std::string(kRoot).size());
    if (rest.find("//") != std::string::npos || rest.find('\\') != std::string::npos ||
        rest.find("/../") != std::string::npos) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool rooted = (AppSettings::Set(AppSettings::kPictureServerRoot, kRoot), true);
    (void)rooted;
    // The bytes in a string of their own size, so that a read past the end is caught.
    const std::string text(reinterpret_cast<const char*>(data), size);
    QuizDataController controller;
    if (!controller.ParseXML(text)) {
        return 0;
    }
    if (controller.m_type < 0 || controller.m_type > 14 || controller.m_type == 3 ||
        controller.m_groups.Count() < 1 || controller.m_otherList.Count() != 1) {
        std::abort();
    }
    for (const ExamineGroup& group : controller.m_groups) {
        for (const NiPointer<ExamineModel>& model : group) {
            CheckMedia(model->m_question);
            for (const std::string& option : model->m_options) {
                CheckMedia(option);
            }
            if (controller.m_type == 14 && model->m_options.Count() != 1) {
                std::abort();
            }
        }
    }
    return 0;
}
