#include "engine/ui/layout/LayoutLoader.h"

#include <algorithm>
#include <vector>

#include "base/Spew.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Node.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/media/AudioComponent.h"
#include "engine/ui/nodes/ParticleSystem.h"
#include "engine/ui/nodes/Sprite.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/CheckBox.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/LoadingBar.h"
#include "engine/ui/widgets/PageView.h"
#include "engine/ui/widgets/ScrollView.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/TextField.h"

namespace engine {
namespace ui {

namespace {

// Nested files deeper than this are refused (a chain that long is a mistake).
constexpr std::size_t kMaxNesting = 16;

Color3B colorOf(const LayoutNodeDesc& d, const char* key, const Color3B& fallback) {
    int r, g, b;
    if (!d.triple(key, &r, &g, &b)) return fallback;
    return Color3B(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
}

Color4B color4Of(const LayoutNodeDesc& d, const char* key, const Color4B& fallback) {
    int r, g, b;
    if (!d.triple(key, &r, &g, &b)) return fallback;
    return Color4B(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255);
}

bool sizeOf(const LayoutNodeDesc& d, const char* key, Size* out) {
    double w, h;
    if (!d.pair(key, &w, &h)) return false;
    *out = Size(static_cast<float>(w), static_cast<float>(h));
    return true;
}

ScrollView::Direction directionOf(const LayoutNodeDesc& d, ScrollView::Direction fallback) {
    const std::string dir = d.text("direction");
    if (dir == "vertical") return ScrollView::Direction::VERTICAL;
    if (dir == "horizontal") return ScrollView::Direction::HORIZONTAL;
    if (dir == "both") return ScrollView::Direction::BOTH;
    if (dir == "none") return ScrollView::Direction::NONE;
    if (!dir.empty()) Warning("LayoutLoader: unknown direction \"%s\"\n", dir.c_str());
    return fallback;
}

class Builder {
public:
    Node* build(const LayoutNodeDesc& d) {
        Node* node = make(d);
        if (!node) return nullptr;
        applyCommon(d, node);
        for (const LayoutNodeDesc& child : d.children) {
            Node* c = build(child);
            if (c) node->addChild(c, child.integer("zOrder", 0));
        }
        return node;
    }

    // The root of a file, with the file on the nesting stack.
    Node* buildFile(const std::string& file, const LayoutDescription& desc) {
        _files.push_back(file);
        Node* node = build(desc.root);
        _files.pop_back();
        return node;
    }

private:
    Node* make(const LayoutNodeDesc& d) {
        const std::string& k = d.kind;
        if (k == "Node") return Node::create();
        if (k == "Layer") return Layer::create();
        if (k == "Sprite") {
            Sprite* sprite = Sprite::create();
            if (sprite && d.has("image")) sprite->setTexture(d.text("image"));
            return sprite;
        }
        if (k == "Button") {
            Button* b = Button::create(d.text("image"), d.text("pressedImage"), d.text("disabledImage"));
            if (!b) return nullptr;
            b->setTitleText(d.text("text"));
            if (d.has("fontSize")) b->setTitleFontSize(static_cast<float>(d.number("fontSize")));
            if (d.has("fontName")) b->setTitleFontName(d.text("fontName"));
            b->setTitleColor(colorOf(d, "textColor", b->getTitleColor()));
            return b;
        }
        if (k == "CheckBox") {
            CheckBox* c = CheckBox::create(d.text("image"), "", d.text("pressedImage"), d.text("disabledImage"), "");
            if (c) c->setSelected(d.flag("selected"));
            return c;
        }
        if (k == "Text") {
            Text* t = Text::create(d.text("text"), d.text("fontName"), static_cast<float>(d.number("fontSize", 20)));
            if (t) t->setTextColor(color4Of(d, "textColor", t->getTextColor()));
            return t;
        }
        if (k == "TextField") {
            TextField* t = TextField::create(d.text("placeholder"), d.text("fontName"),
                                             static_cast<float>(d.number("fontSize", 20)));
            if (!t) return nullptr;
            if (d.has("maxLength")) {
                t->setMaxLengthEnabled(true);
                t->setMaxLength(d.integer("maxLength"));
            }
            t->setPasswordEnabled(d.flag("password"));
            t->setString(d.text("text"));
            t->setTextColor(color4Of(d, "textColor", t->getTextColor()));
            return t;
        }
        if (k == "TextBMFont") return TextBMFont::create(d.text("text"), d.text("fntFile"));
        if (k == "TextAtlas") {
            double w = 0, h = 0;
            d.pair("itemSize", &w, &h);
            return TextAtlas::create(d.text("text"), d.text("charMap"), static_cast<int>(w), static_cast<int>(h),
                                     d.text("startChar", "0"));
        }
        if (k == "ImageView") return ImageView::create(d.text("image"));
        if (k == "LoadingBar") return LoadingBar::create(d.text("image"), static_cast<float>(d.number("percent")));
        if (k == "Slider") {
            Slider* s = Slider::create();
            if (!s) return nullptr;
            s->loadBarTexture(d.text("image"));
            s->setPercent(static_cast<int>(d.number("percent")));
            return s;
        }
        if (k == "Panel") return setUpPanel(d, Layout::create());
        if (k == "ScrollView") return setUpScroll(d, ScrollView::create(), ScrollView::Direction::VERTICAL);
        if (k == "ListView") {
            ListView* list = ListView::create();
            if (list && d.has("itemsMargin")) list->setItemsMargin(static_cast<float>(d.number("itemsMargin")));
            return setUpScroll(d, list, ScrollView::Direction::VERTICAL);
        }
        if (k == "PageView") return setUpScroll(d, PageView::create(), ScrollView::Direction::HORIZONTAL);
        if (k == "FileNode") return nested(d);
        if (k == "Particle") {
            ParticleSystem* p = ParticleSystem::create(d.text("plist"));
            if (p && d.has("duration")) p->setDuration(static_cast<float>(d.number("duration")));
            if (p) return p;
            return Node::create();  // the emitter is only decoration: its place stays
        }
        Warning("LayoutLoader: kind \"%s\" cannot be built\n", k.c_str());
        return nullptr;
    }

    Layout* setUpPanel(const LayoutNodeDesc& d, Layout* panel) {
        if (!panel) return nullptr;
        if (d.has("backgroundColor")) {
            panel->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
            panel->setBackGroundColor(colorOf(d, "backgroundColor", Color3B::WHITE));
        }
        if (d.has("backgroundOpacity")) {
            panel->setBackGroundColorOpacity(static_cast<std::uint8_t>(std::clamp(d.integer("backgroundOpacity"), 0, 255)));
        }
        if (d.has("image")) panel->setBackGroundImage(d.text("image"));
        if (d.has("clipping")) panel->setClippingEnabled(d.flag("clipping"));
        const std::string type = d.text("layoutType");
        if (type == "horizontal") panel->setLayoutType(Layout::Type::HORIZONTAL);
        if (type == "vertical") panel->setLayoutType(Layout::Type::VERTICAL);
        if (!type.empty() && type != "horizontal" && type != "vertical" && type != "absolute") {
            Warning("LayoutLoader: unknown layout type \"%s\"\n", type.c_str());
        }
        return panel;
    }

    ScrollView* setUpScroll(const LayoutNodeDesc& d, ScrollView* view, ScrollView::Direction fallback) {
        if (!setUpPanel(d, view)) return nullptr;
        view->setDirection(directionOf(d, fallback));
        if (d.has("bounce")) view->setBounceEnabled(d.flag("bounce"));
        return view;
    }

    Node* nested(const LayoutNodeDesc& d) {
        const std::string file = d.text("file");
        if (std::find(_files.begin(), _files.end(), file) != _files.end() || _files.size() >= kMaxNesting) {
            Warning("LayoutLoader: \"%s\" nests itself; left empty\n", file.c_str());
            return Node::create();
        }
        LayoutDescription desc;
        if (!LayoutLoader::loadDescription(file, &desc)) return Node::create();
        Node* node = buildFile(file, desc);
        if (!node) return Node::create();
        if (desc.timeline) {
            Timeline* timeline = Timeline::create(*desc.timeline);
            timeline->setTag(d.integer("tag", Node::INVALID_TAG));
            if (d.flag("autoPlay")) {
                timeline->gotoFrameAndPlay(0, d.flag("loop", true));
            } else {
                timeline->gotoFrameAndPause(0);
            }
            node->runAction(timeline);
        }
        return node;
    }

    void applyCommon(const LayoutNodeDesc& d, Node* node) {
        auto* widget = dynamic_cast<Widget*>(node);
        if (d.has("name")) node->setName(d.text("name"));
        if (d.has("tag")) node->setTag(d.integer("tag"));
        Size size;
        if (sizeOf(d, "size", &size)) {
            if (widget) widget->ignoreContentAdaptWithSize(false);
            node->setContentSize(size);
        }
        if (auto* scroll = dynamic_cast<ScrollView*>(node)) {
            Size inner;
            if (sizeOf(d, "innerSize", &inner)) scroll->setInnerContainerSize(inner);
        }
        double x, y;
        if (d.pair("anchor", &x, &y)) node->setAnchorPoint(Vec2(static_cast<float>(x), static_cast<float>(y)));
        if (d.pair("position", &x, &y)) node->setPosition(static_cast<float>(x), static_cast<float>(y));
        if (d.pair("scale", &x, &y)) {
            node->setScaleX(static_cast<float>(x));
            node->setScaleY(static_cast<float>(y));
        }
        if (d.has("rotation")) node->setRotation(static_cast<float>(d.number("rotation")));
        if (d.has("visible")) node->setVisible(d.flag("visible"));
        if (d.has("opacity")) node->setOpacity(static_cast<std::uint8_t>(std::clamp(d.integer("opacity"), 0, 255)));
        if (d.has("color")) node->setColor(colorOf(d, "color", Color3B::WHITE));
        if (d.has("sound")) node->addChild(AudioComponent::create(node->getName(), d.text("sound")));
        if (!widget) return;
        if (d.has("touchEnabled")) widget->setTouchEnabled(d.flag("touchEnabled"));
        if (d.has("swallow")) widget->setSwallowTouches(d.flag("swallow"));
        if (d.has("enabled")) widget->setEnabled(d.flag("enabled"));
        if (d.has("bright")) widget->setBright(d.flag("bright"));
        if (d.has("highlighted")) widget->setHighlighted(d.flag("highlighted"));
    }

    std::vector<std::string> _files;  // the files being built, outermost first
};

}  // namespace

std::string LayoutLoader::descriptionName(const std::string& file) { return file + ".json"; }

std::string LayoutLoader::findDescription(const std::string& file) {
    if (file.empty()) return std::string();
    return FileUtils::getInstance()->fullPathForFilename(descriptionName(file));
}

bool LayoutLoader::loadDescription(const std::string& file, LayoutDescription* out) {
    const std::string path = findDescription(file);
    if (path.empty()) {
        Warning("LayoutLoader: no layout \"%s\"\n", file.c_str());
        return false;
    }
    std::string json;
    if (!FileUtils::getInstance()->getContents(path, &json)) {
        Warning("LayoutLoader: cannot read \"%s\"\n", path.c_str());
        return false;
    }
    std::string error;
    if (!LayoutParser::parse(json, out, &error)) {
        Warning("LayoutLoader: \"%s\": %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

Node* LayoutLoader::createNode(const std::string& file) {
    LayoutDescription desc;
    if (!loadDescription(file, &desc)) return nullptr;
    Builder builder;
    return builder.buildFile(file, desc);
}

Timeline* LayoutLoader::createTimeline(const std::string& file) {
    LayoutDescription desc;
    if (!loadDescription(file, &desc) || !desc.timeline) return nullptr;
    return Timeline::create(*desc.timeline);
}

}  // namespace ui
}  // namespace engine
