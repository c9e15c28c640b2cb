/*
 * Runs one question from display to answer. createUI builds the window and setQuestion fills it
 * from the delegate, starting at most one download, whose end comes back through OnLoadedComplete.
 * From then on a click on an answer, the close button or the time running out in Update each go
 * through TakeDelegate, so the first of them is reported and the later ones find no delegate.
 * Update has no timer here: the owner must call it.
 */
#include "magiccube/MagicCubeQuestionUI.h"

#include <algorithm>

#include "base/Spew.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/nodes/Sprite.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "util/SoundConfigUtil.h"
#include "util/TimeUtil.h"
#include "vesk/Vesk.h"

namespace {

// Null when the root is null, the name is not found or the node is not a button, so callers check
// the result.
engine::ui::Button* FindButton(engine::Node* root, const std::string& name) {
    return root ? dynamic_cast<engine::ui::Button*>(root->findChildByName(name)) : nullptr;
}

}  // namespace

// The order matters: a window whose init failed is deleted directly, so it must not be
// autoreleased yet, and setQuestion does nothing without a delegate, so the delegate is set first.
MagicCubeQuestionUI* MagicCubeQuestionUI::createUI(IDelegate* delegate) {
    auto* window = new MagicCubeQuestionUI();
    if (!window->init()) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    window->m_delegate = delegate;
    window->setQuestion();
    return window;
}

std::string MagicCubeQuestionUI::TitleText(int index, int total, const std::string& question) {
    return "第" + std::to_string(index) + "/" + std::to_string(total) + "题      " + question;
}

MagicCubeQuestionUI::~MagicCubeQuestionUI() {
    // A download may still be running for a window that the next question replaced.
    tsly::FileManager::getInstance()->RemoveCallback(this);
    // The file name is set only when the sound has been started, so only then is there an effect
    // to stop and a kept copy to delete.
    if (!m_soundFile.empty()) {
        SoundConfigUtil::StopEffect(m_soundFile);
        tsly::FileManager::getInstance()->DeleteFile(m_soundUrl);
    }
}

bool MagicCubeQuestionUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    m_root = engine::ui::LayoutLoader::createNode(kLayout);
    if (m_root == nullptr) {
        Warning("MagicCubeQuestionUI: no layout %s\n", kLayout);
        return false;
    }
    addChild(m_root);

    if (engine::ui::Button* close = FindButton(m_root, "btnClose")) {
        close->setPressedActionEnabled(true);
        close->addClickEventListener([this](engine::Ref* sender) { onClickClose(sender); });
    }
    m_btnSound = FindButton(m_root, "btnSound");
    if (m_btnSound) {
        m_btnSound->setVisible(false);
        m_btnSound->addClickEventListener([this](engine::Ref* sender) { onClickSound(sender); });
    }
    m_txtTime = dynamic_cast<engine::ui::Text*>(m_root->findChildByName("txtTime"));
    if (m_txtTime) {
        m_txtTime->setString("");
    }
    m_txtQuestion = dynamic_cast<engine::ui::Text*>(m_root->findChildByName("txtQuestion"));

    // All the answer buttons share one click handler; the tag, 1 to 4, tells it which was pressed.
    // They stay hidden until setQuestion has a text for them.
    auto setUpAnswer = [this](const std::string& name, int number) {
        engine::ui::Button* button = FindButton(m_root, name);
        if (button) {
            button->setVisible(false);
            button->setTag(number);
            button->addClickEventListener([this](engine::Ref* sender) { onClickAnswer(sender); });
        }
        return button;
    };
    for (int i = 1; i <= kAnswerCount; ++i) {
        // A missing button is added as null, so entry k still belongs to answer k + 1.
        m_answerButtons.AddToTail(setUpAnswer("btn" + std::to_string(i), i));
        // Set up alike, never shown.
        m_buttons.AddToTail(setUpAnswer("button" + std::to_string(i), i));
    }
    return true;
}

// Callers clear the member through this before they call the delegate, because the call may remove
// the window or lead back into it.
MagicCubeQuestionUI::IDelegate* MagicCubeQuestionUI::TakeDelegate() {
    IDelegate* delegate = m_delegate;
    m_delegate = nullptr;
    return delegate;
}

void MagicCubeQuestionUI::setQuestion() {
    if (m_delegate == nullptr) {
        return;
    }
    const CUtlVector<std::string> texts = m_delegate->GetQuestionAndAnswer();
    // The least that is accepted is sound, picture, question and two answers. With fewer entries
    // the window stays blank.
    if (texts.Count() < 5) {
        return;
    }
    if (m_txtQuestion) {
        m_txtQuestion->setString(
            TitleText(m_delegate->GetQuestionIndex(), m_delegate->GetQuestionTotal(), texts[2]));
    }
    m_soundUrl = texts[0];
    m_pictureUrl = texts[1];
    // The changed URL is the one requested and later compared in OnLoadedComplete, so it must be
    // rewritten before the download starts: "a.swf" is fetched as "a.png".
    Vesk::replace_all_distinct(m_pictureUrl, ".swf", ".png");
    // A question with both has only its sound fetched.
    if (!m_soundUrl.empty()) {
        tsly::FileManager::getInstance()->StartLoadingFile(m_soundUrl, this);
    } else if (!m_pictureUrl.empty()) {
        tsly::FileManager::getInstance()->StartLoadingFile(m_pictureUrl, this);
    }
    // Answers begin at entry 3. With 5 texts k takes 0 and 1, so two buttons appear and the other
    // two stay hidden.
    for (int k = 0; k < kAnswerCount && 3 + k < texts.Count(); ++k) {
        engine::ui::Button* button = m_answerButtons[k];
        if (button == nullptr) {
            continue;
        }
        button->setVisible(true);
        if (auto* text = dynamic_cast<engine::ui::Text*>(button->findChildByName("txt"))) {
            const std::string& answer = texts[3 + k];
            text->setString(answer);
            // The length is in bytes, not characters. In UTF-8 six Chinese characters take 18
            // bytes and get the large font, seven take 21 and get the small one.
            text->setFontSize(answer.size() < kLongAnswerBytes ? kShortAnswerFontSize : kLongAnswerFontSize);
        }
    }
}

void MagicCubeQuestionUI::Update(float /*dt*/) {
    if (m_txtTime == nullptr || m_delegate == nullptr) {
        return;
    }
    // The end second itself still counts: with an end time of 1000 the text is 0 at 1000, and the
    // delegate hears 0 at 1001.
    const long left = static_cast<long>(m_delegate->GetCountdown()) - TimeUtil::GetUnixTime();
    if (left < 0) {
        // The call removes this window; nothing of it is used afterwards.
        TakeDelegate()->OnSelectedAnswer(0);
        return;
    }
    m_txtTime->setString(std::to_string(left));
}

void MagicCubeQuestionUI::onClickClose(engine::Ref* /*sender*/) {
    if (IDelegate* delegate = TakeDelegate()) {
        delegate->OnSelectedAnswer(0);
    }
}

void MagicCubeQuestionUI::onClickAnswer(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr) {
        return;
    }
    const int answer = button->getTag();
    // Only real answer numbers pass, which keeps 0 free to mean closed or timed out.
    if (answer < 1 || answer > kAnswerCount) {
        return;
    }
    if (IDelegate* delegate = TakeDelegate()) {
        delegate->OnSelectedAnswer(answer);
    }
}

void MagicCubeQuestionUI::onClickSound(engine::Ref* /*sender*/) {
    if (m_soundFile.empty()) {
        return;
    }
    // Stopping first makes a repeated click restart the sound instead of laying a second one over
    // it.
    SoundConfigUtil::StopEffect(m_soundFile);
    SoundConfigUtil::PlayEffect(m_soundFile, nullptr);
}

void MagicCubeQuestionUI::OnLoadedComplete(const std::string& url) {
    if (url == m_soundUrl && !m_soundUrl.empty()) {
        PlayQuestionSound(url);
        // Its cached copy stays until the window goes, for the sound button.
        return;
    }
    if (url == m_pictureUrl && !m_pictureUrl.empty()) {
        ShowPicture(url);
    }
    // This comes after ShowPicture, which reads the local copy deleted here. A file that matches
    // neither URL is deleted too.
    tsly::FileManager::getInstance()->DeleteFile(url);
}

void MagicCubeQuestionUI::ShowPicture(const std::string& url) {
    engine::Sprite* picture = engine::Sprite::create(tsly::FileManager::getInstance()->GetFileLocalPath(url));
    Msg("======================================================Question\n");
    // A sprite that could not be made counts as size 0 by 0, so it takes the same path as an empty
    // picture.
    const engine::Size size = picture ? picture->getContentSize() : engine::Size();
    if (size.width <= 0 || size.height <= 0) {
        if (m_txtQuestion) {
            m_txtQuestion->setString(m_txtQuestion->getString() + kMissingPicture + url);
        }
        return;
    }
    // The smaller ratio fits both sides and keeps the proportions. A 640 by 640 picture gives
    // min(0.5, 1.48) = 0.5, so it is drawn 320 by 320 with its left edge at (950 - 320) / 2 = 315.
    const float scale = std::min(kPictureHeight / size.height, kPictureWidth / size.width);
    picture->setScale(scale);
    // With the top-left corner as anchor, the position below is that corner, and the picture hangs
    // down from it.
    picture->setAnchorPoint(engine::Vec2(0, 1));
    const float top = m_txtQuestion ? m_txtQuestion->getPosition().y : 0.0f;
    picture->setPosition((kPictureWidth - size.width * scale) / 2, top - kPictureGap);
    addChild(picture, 0, kMediaTag);
}

void MagicCubeQuestionUI::PlayQuestionSound(const std::string& url) {
    const std::string file = tsly::FileManager::getInstance()->GetFileLocalPath(url);
    SoundConfigUtil::PlayEffect(file, nullptr);
    // From here on the sound button has something to replay and the destructor something to clean
    // up.
    m_soundFile = file;
    if (m_btnSound) {
        m_btnSound->setVisible(true);
    }
}

void MagicCubeQuestionUI::OnLoadedProgress(const std::string& /*url*/, double /*received*/, double /*expected*/) {}

void MagicCubeQuestionUI::OnLoadedError(const std::string& /*url*/, int /*errorCode*/, int /*internalErrorCode*/,
                                        const std::string& /*errorText*/) {}
