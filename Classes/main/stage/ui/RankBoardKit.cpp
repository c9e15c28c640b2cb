/*
 * Loads layouts with their folder on the image search path, and changes named widgets below a
 * root; a null root or an unknown name makes SetText and Show do nothing.
 */
#include "stage/ui/RankBoardKit.h"

#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Text.h"
#include "util/ResourceUtil.h"

namespace rankboard {

engine::Node* LoadLayout(const std::string& folder, const std::string& file) {
    ResourceUtil::PuseImageSearchPath(folder);
    engine::Node* node = engine::ui::LayoutLoader::createNode(file);
    // Popped before the result is returned, so a failed load leaves the search path balanced too.
    ResourceUtil::PopImageSearchPath();
    return node;
}

void SetText(engine::Node* root, const std::string& name, const std::string& text) {
    if (auto* widget = Find<engine::ui::Text>(root, name)) {
        widget->setString(text);
    }
}

void Show(engine::Node* root, const std::string& name, bool visible) {
    if (engine::Node* node = root ? root->findChildByName(name) : nullptr) {
        node->setVisible(visible);
    }
}

}  // namespace rankboard
