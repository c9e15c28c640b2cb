/*
 * Builds a scrolling list of a round's answer records and shows the selected record's two answers
 * in side panels. A row's tag is its index in m_records and its name is the question's text or
 * URL, so selection, answers and sound are all found from the row node. A tap is settled in two
 * steps: the row button's click only notes the button, and the list's own touch end selects it if
 * the finger did not travel. The click therefore has to arrive before the list's ENDED event,
 * which clears the noted button.
 */
#include "examine/ErrorNoteBook.h"

#include <algorithm>
#include <new>

#include "base/Spew.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/nodes/Sprite.h"
#include "engine/ui/widgets/ScrollView.h"
#include "engine/ui/widgets/Text.h"
#include "examine/AnswerMark.h"
#include "examine/ExamineBoardUtil.h"
#include "game/ReleaseAfterPass.h"
#include "examine/ExamineMedia.h"
#include "util/CommonFunction.h"
#include "util/FileManager.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"
#include "vesk/Vesk.h"

namespace {

// A cached picture centred in holder, scaled into its width and its height less 45; null when it cannot be
// made.
engine::Sprite* CentredPicture(engine::Node* holder, const std::string& url) {
    // The scale only ever shrinks: a 1100 by 200 picture in a 550 by 195 holder gets the least of
    // 1, 0.5 and 0.75, so 0.5. A picture with a zero side keeps scale 1, which avoids dividing by
    // zero.
    engine::Sprite* sprite = engine::Sprite::create(tsly::FileManager::getInstance()->GetFileLocalPath(url));
    if (!sprite) {
        return nullptr;
    }
    const engine::Size box = holder->getContentSize();
    const engine::Size size = sprite->getContentSize();
    float scale = 1.0f;
    if (size.width > 0 && size.height > 0) {
        scale = std::min({1.0f, box.width / size.width, (box.height - 45) / size.height});
    }
    sprite->setScale(scale);
    sprite->setPosition(CommonFunction::getVisibleAchor(0.5f, 0.5f, holder, engine::Vec2()));
    holder->addChild(sprite);
    return sprite;
}

}  // namespace

// Until autorelease the book belongs to this function, which is why a failed Init is answered with
// delete.
ErrorNoteBook* ErrorNoteBook::creatUI(CUtlVector<NiPointer<ExamineModel>>& records) {
    ErrorNoteBook* book = new (std::nothrow) ErrorNoteBook();
    if (!book || !book->Init(records)) {
        delete book;
        return nullptr;
    }
    book->autorelease();
    return book;
}

ErrorNoteBook::~ErrorNoteBook() {
    if (!m_playingSound.empty()) {
        SoundConfigUtil::StopEffect(m_playingSound);
    }
    // Closing the book silences all effects, not only the question sound it started itself.
    SoundConfigUtil::StopAllEffects();
}

bool ErrorNoteBook::Init(CUtlVector<NiPointer<ExamineModel>>& records) {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    for (const NiPointer<ExamineModel>& record : records) {
        Msg("quese = %s  answer = %s\n", record->m_question.c_str(),
            record->m_options.Count() > 0 ? record->m_options[0].c_str() : "");
    }
    // The book keeps its own list, because the row tags index into it for as long as the book is
    // open.
    m_records = records;
    ResourceUtil::PuseImageSearchPath("teaching/errornotebook");
    m_root = engine::ui::LayoutLoader::createNode("CuoTiben.csb");
    ResourceUtil::PopImageSearchPath();
    if (!m_root) {
        return false;
    }
    addChild(m_root);
    if (auto* close = ExamineBoardUtil::Find<engine::ui::Widget>(m_root, "Button_Close")) {
        close->addClickEventListener([this](engine::Ref*) {
            // The hold comes first: removing the book can drop its last reference while the
            // listener of its own button is still running.
            HoldUntilPassEnd(this);
            removeFromParent();
        });
    }
    // A layout without the scroll view still opens; CreateListWithVec then returns at once and no
    // rows are made.
    m_scrollView = ExamineBoardUtil::Find<engine::ui::ScrollView>(m_root, "ScrollView");
    CreateListWithVec();
    return true;
}

void ErrorNoteBook::CreateListWithVec() {
    if (!m_scrollView) {
        return;
    }
    ResourceUtil::PuseImageSearchPath("teaching/errornotebook");
    m_scrollView->addTouchEventListener(
        [this](engine::Ref*, engine::ui::Widget::TouchEventType type) { OnTouchScroll(static_cast<int>(type)); });
    const int count = m_records.Count();
    for (int i = 0; i < count; ++i) {
        engine::Node* row = engine::ui::LayoutLoader::createNode("Node.csb");
        if (!row) {
            // Leaves the loop and not the method, so that the search path pushed above is still
            // popped. Each row loads the same file.
            break;
        }
        if (engine::Node* speaker = ExamineBoardUtil::FindNode(row, "laba_1")) {
            // Hidden for each row at first; OnAddTextureByStr shows it again when the question is
            // a sound.
            speaker->setVisible(false);
        }
        auto* button = dynamic_cast<engine::ui::Widget*>(row->getChildByTag(kRowButtonTag));
        if (!button) {
            break;
        }
        Log("pos %f %f point %f %f \n", button->getPositionX(), button->getPositionY(), button->getAnchorPoint().x,
            button->getAnchorPoint().y);
        // Rows are 195 apart with the first on top. From three rows on they are counted up from
        // the bottom: of 4 rows the first is at 687.5 and the last at 102.5. Fewer rows hang from
        // a fixed height of 585 instead, at 477.5 and 282.5.
        const float y = count >= 3 ? (count - i) * 195.0f - 92.5f : 585.0f - i * 195.0f - 107.5f;
        row->setPosition(engine::Vec2(0, y));
        row->setTag(i);
        button->addClickEventListener([this](engine::Ref* sender) {
            // Only notes the button. Whether this was a tap or the end of a drag is known in
            // OnTouchScroll.
            m_pressedButton = dynamic_cast<engine::ui::Widget*>(sender);
        });
        // The scroll view has to see touches that begin on a row, both to scroll and to finish the
        // selection.
        button->setSwallowTouches(false);
        const ExamineModel& record = *m_records[i];
        CheckRightOrWrong(row, record.m_options.Count() > 0 ? record.m_options[0] : std::string(), record.m_answer);
        OnAddTextureByStr(row, record.m_question);
        m_scrollView->addChild(row);
        // The first row is selected directly and not through ClickBtnQuestion, so opening the book
        // plays no sound.
        if (i == 0) {
            button->setHighlighted(true);
            m_selectedRow = 0;
            OnLoadAnswerTexture(0);
        }
    }
    const engine::Size inner = m_scrollView->getInnerContainerSize();
    // Never lower than the view itself; 4 rows ask for a height of 795.
    m_scrollView->setInnerContainerSize(
        engine::Size(inner.width, std::max(m_scrollView->getContentSize().height, count * 200.0f - 5)));
    ResourceUtil::PopImageSearchPath();
}

void ErrorNoteBook::OnAddTextureByStr(engine::Node* row, const std::string& question) {
    // PlaySoundOnce reads the sound's URL back from this name, so it must stay the unchanged
    // question.
    row->setName(question);
    engine::Node* button = row->getChildByTag(kRowButtonTag);
    switch (examine::KindOf(question)) {
    case examine::MediaKind::kPicture:
        if (button) {
            CentredPicture(button, question);
        }
        break;
    case examine::MediaKind::kSound:
        if (engine::Node* speaker = ExamineBoardUtil::FindNode(row, "laba_1")) {
            speaker->setVisible(true);
        }
        break;
    case examine::MediaKind::kText:
        if (auto* text = ExamineBoardUtil::Find<engine::ui::Text>(row, "Text_Quse")) {
            // Switched off first so that the fixed size below holds and a long question is laid
            // out inside it.
            text->ignoreContentAdaptWithSize(false);
            text->setContentSize(engine::Size(550, 150));
            text->setString(question);
        }
        break;
    }
}

void ErrorNoteBook::CheckRightOrWrong(engine::Node* row, const std::string& given, const std::string& answer) {
    engine::Node* right = ExamineBoardUtil::FindNode(row, "Image_1");
    engine::Node* wrong = ExamineBoardUtil::FindNode(row, "Image_2");
    // Both marks are needed; if either is missing, the row stays as the layout made it.
    if (!right || !wrong) {
        return;
    }
    const bool isRight = examine::IsAnswerRight(given, answer);
    right->setVisible(isRight);
    wrong->setVisible(!isRight);
}

// Fills both panels for one record. An index outside the list or a missing panel leaves the old
// content standing, since the check comes before the clearing.
void ErrorNoteBook::OnLoadAnswerTexture(int index) {
    engine::Node* given = m_root ? m_root->getChildByTag(kGivenPanelTag) : nullptr;
    engine::Node* right = m_root ? m_root->getChildByTag(kRightPanelTag) : nullptr;
    if (!m_records.IsValidIndex(index) || !given || !right) {
        return;
    }
    given->removeAllChildren();
    right->removeAllChildren();
    const ExamineModel& record = *m_records[index];
    ShowAnswer(given, record.m_options.Count() > 0 ? record.m_options[0] : std::string(), true);
    ShowAnswer(right, record.m_answer, false);
}

// For a picture, given tells which form the URL is in; text and sounds are handled alike on both
// sides. A sound only names the panel and adds nothing visible to it.
void ErrorNoteBook::ShowAnswer(engine::Node* panel, const std::string& value, bool given) {
    switch (examine::KindOf(value)) {
    case examine::MediaKind::kPicture:
        panel->setName(value);
        // The boards report picture answers encoded; the cache knows the plain URL.
        CentredPicture(panel, given ? Vesk::UrlDecode(value) : value);
        break;
    case examine::MediaKind::kSound:
        panel->setName(value);
        break;
    case examine::MediaKind::kText: {
        engine::ui::Text* text = engine::ui::Text::create(value, "", 24);
        const engine::Size size = panel->getContentSize();
        text->setTextColor(engine::Color4B(0, 0, 0, 255));
        text->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
        text->setTextVerticalAlignment(engine::TextVAlignment::CENTER);
        text->ignoreContentAdaptWithSize(false);
        text->setContentSize(engine::Size(size.width - 50, size.height - 20));
        text->setPosition(CommonFunction::getVisibleAchor(0.5f, 0.5f, panel, engine::Vec2()));
        panel->addChild(text);
        break;
    }
    }
}

// Finds a row's button by the row tag, null when there is no such row.
engine::ui::Widget* ErrorNoteBook::RowButton(int row) const {
    engine::Node* node = m_scrollView ? m_scrollView->getChildByTag(row) : nullptr;
    return node ? dynamic_cast<engine::ui::Widget*>(node->getChildByTag(kRowButtonTag)) : nullptr;
}

void ErrorNoteBook::ClickBtnQuestion(engine::ui::Widget* button) {
    engine::Node* row = button ? button->getParent() : nullptr;
    if (!row) {
        return;
    }
    const int tag = row->getTag();
    // Tapping the selected row again only replays its sound and keeps the highlight; the panels
    // already show its answers.
    if (m_selectedRow == tag) {
        PlaySoundOnce(row);
        button->setHighlighted(true);
        return;
    }
    // The old row has to be looked up before m_selectedRow is overwritten.
    if (engine::ui::Widget* previous = RowButton(m_selectedRow)) {
        previous->setHighlighted(false);
    }
    m_selectedRow = tag;
    PlaySoundOnce(row);
    button->setHighlighted(true);
    OnLoadAnswerTexture(tag);
}

// Does nothing for a row whose question is not a sound, and a sound already playing goes on.
// Otherwise the last one is stopped first, so that two questions are not heard together. The local
// path is kept because stopping needs it.
void ErrorNoteBook::PlaySoundOnce(engine::Node* row) {
    if (!examine::IsSound(row->getName())) {
        return;
    }
    if (!m_playingSound.empty()) {
        SoundConfigUtil::StopEffect(m_playingSound);
    }
    m_playingSound = tsly::FileManager::getInstance()->GetFileLocalPath(row->getName());
    SoundConfigUtil::PlayEffect(m_playingSound, nullptr);
}

void ErrorNoteBook::OnTouchScroll(int type) {
    using Type = engine::ui::Widget::TouchEventType;
    switch (static_cast<Type>(type)) {
    case Type::BEGAN:
        m_touching = true;
        break;
    case Type::MOVED:
        if (m_scrollView && m_scrollView->getTouchBeganPosition().distance(m_scrollView->getTouchMovePosition()) > 10) {
            // Once the finger has been more than 10 from where it began, the touch is no tap, even
            // if it comes back: the flag is set again only when the touch ends.
            m_tap = false;
        }
        break;
    case Type::ENDED:
    case Type::CANCELED:
        if (m_touching && m_tap && m_pressedButton) {
            ClickBtnQuestion(m_pressedButton);
        }
        // Reset after each touch, selected or not, so that a button noted during a drag cannot be
        // selected by the next tap.
        m_pressedButton = nullptr;
        m_tap = true;
        m_touching = false;
        break;
    }
}
