// Bytes as a picture book's config.json: through the reader, the catalog look-up, the quiz's questions, the
// cards and the package path rule for every text in it; never a crash, a hang or a name that leaves the package.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "QuietSpew.h"
#include "tolvane/reading/CardPage.h"
#include "tolvane/reading/HomePage.h"
#include "tolvane/reading/PackagePath.h"
#include "tolvane/reading/QuizPage.h"

namespace {

const std::string kPak = "/tmp/tessaly-reading-package-fuzz/pak";

// Walks the tree depth first and resolves the text of each node, inner nodes included; the keys
// (child.first) are not tried. The root is depth 0, so nodes at depth 64 are still checked and
// those at 65 end the recursion.
void ResolveAll(const boost::property_tree::ptree& tree, int depth) {
    if (depth > 64) {
        return;
    }
    const std::string resolved = tolvane::reading::PackagePath::Resolve(kPak, tree.data());
    // An empty result passes as a refusal. The comparison takes in the slash after kPak, so a
    // sibling such as kPak + "2/a.png" aborts, and so does kPak itself without a slash.
    if (!resolved.empty() && resolved.compare(0, kPak.size() + 1, kPak + "/") != 0) {
        std::abort();
    }
    for (const auto& child : tree) {
        ResolveAll(child.second, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built with an explicit size, so zero bytes in the input stay part of the text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    boost::property_tree::ptree config;
    if (!tolvane::reading::HomePage::ParseConfig(text, config)) {
        return 0;
    }
    ResolveAll(config, 0);
    // Ids 0 and 3 exercise only the look-up; 1 and 2 also go through a page's reader.
    for (int id = 0; id < 4; ++id) {
        const boost::property_tree::ptree* entry = tolvane::reading::HomePage::FindCatalog(config, id);
        if (id == 1 && entry) {
            NiPointer<tolvane::reading::QuizPage> quiz = new tolvane::reading::QuizPage(nullptr, entry, kPak + "/", 1, "1");
            for (const auto& question : quiz->ReadQuestions()) {
                // The three lists run parallel: four images with three sounds abort, as do five of
                // each.
                if (question.images.size() > 4 || question.images.size() != question.sounds.size() ||
                    question.images.size() != question.texts.size()) {
                    std::abort();
                }
            }
        }
        if (id == 2 && entry) {
            NiPointer<tolvane::reading::CardPage> cards =
                new tolvane::reading::CardPage(nullptr, entry, kPak + "/", 1, "1");
            const auto read = cards->ReadCards();
            if (read.size() > 3) {
                std::abort();
            }
            for (const auto& card : read) {
                // No upper limit is checked on letterSounds alone, since equal counts already hold
                // it to three.
                if (card.letterImages.size() > 3 || card.letterImages.size() != card.letterSounds.size()) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
