/*
 * Keeps the shared folder on the image search path only during the load, and pops it even when
 * nothing loads.
 */
#include "stage/teaching/TeachingLayouts.h"

#include "engine/ui/layout/LayoutLoader.h"
#include "util/ResourceUtil.h"

namespace teaching {

engine::Node* LoadLayout(const std::string& file) {
    ResourceUtil::PuseImageSearchPath(kLayoutFolder);
    engine::Node* node = engine::ui::LayoutLoader::createNode(file);
    ResourceUtil::PopImageSearchPath();
    return node;
}

}  // namespace teaching
