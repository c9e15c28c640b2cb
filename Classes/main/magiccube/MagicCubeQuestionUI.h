#pragma once

#include <string>

#include "util/CUtlVector.h"
#include "util/FileManager.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Ref;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

// The modal question window: the question, up to four answer buttons, the seconds left to answer and the
// question's picture or sound from the remote-file cache. Its delegate hears one answer at most: a button's
// number, or 0 when the window is closed or the time is up. Engine thread.
class MagicCubeQuestionUI : public SwallowTouchLayerColor, public tsly::FileManager::ICallback {
public:
    class IDelegate {
    public:
        // 1 to 4, or 0 for closed or timed out.
        virtual void OnSelectedAnswer(int answer) = 0;
        // Sound URL, picture URL, question, then the answers.
        virtual const CUtlVector<std::string>& GetQuestionAndAnswer() = 0;
        // The answer's end time, Unix seconds.
        virtual int GetCountdown() = 0;
        virtual int GetQuestionIndex() = 0;
        virtual int GetQuestionTotal() = 0;
        virtual int GetQuestionSn() = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr const char* kLayout = "cube/CubeQUI.csb";
    static constexpr int kAnswerCount = 4;
    static constexpr int kMediaTag = 1;
    // Answers shorter than this many bytes get the large font.
    static constexpr size_t kLongAnswerBytes = 20;
    static constexpr float kShortAnswerFontSize = 34.0f;
    static constexpr float kLongAnswerFontSize = 28.0f;
    // The box a question picture is fitted into.
    static constexpr float kPictureWidth = 950.0f;
    static constexpr float kPictureHeight = 320.0f;
    static constexpr float kPictureGap = 40.0f;
    // Put after the question when its picture cannot be shown, followed by the picture's URL.
    static constexpr const char* kMissingPicture = "\n找不到图片：\n";

    // "第" index "/" total "题", six spaces, the question.
    static std::string TitleText(int index, int total, const std::string& question);

    // Built, given its delegate and filled from it; autoreleased, for the caller to put into a scene.
    static MagicCubeQuestionUI* createUI(IDelegate* delegate);

    bool init() override;
    void setQuestion();
    // The seconds left; at the end the delegate hears 0 and is forgotten.
    void Update(float dt);

    void onClickClose(engine::Ref* sender);
    // The answer the sender carries; a click without a sender is ignored.
    void onClickAnswer(engine::Ref* sender);
    void onClickSound(engine::Ref* sender);

    void OnLoadedComplete(const std::string& url) override;
    void OnLoadedProgress(const std::string& url, double received, double expected) override;
    void OnLoadedError(const std::string& url, int errorCode, int internalErrorCode,
                       const std::string& errorText) override;

    void SetDelegate(IDelegate* delegate) { m_delegate = delegate; }
    IDelegate* GetDelegate() const { return m_delegate; }
    engine::Node* GetRoot() const { return m_root; }
    const std::string& GetSoundFile() const { return m_soundFile; }

    std::string getDescription() const override { return "MagicCubeQuestionUI"; }

protected:
    MagicCubeQuestionUI() = default;
    ~MagicCubeQuestionUI() override;

private:
    // Copied and cleared: the delegate is called once.
    IDelegate* TakeDelegate();
    void ShowPicture(const std::string& url);
    void PlayQuestionSound(const std::string& url);

    IDelegate* m_delegate = nullptr;
    engine::Node* m_root = nullptr;
    CUtlVector<engine::ui::Button*> m_answerButtons;
    CUtlVector<engine::ui::Button*> m_buttons;
    engine::ui::Text* m_txtTime = nullptr;
    engine::ui::Text* m_txtQuestion = nullptr;
    std::string m_pictureUrl;
    std::string m_soundUrl;
    // The local copy of the question sound once it has started; kept so the sound button can replay it.
    std::string m_soundFile;
    engine::ui::Button* m_btnSound = nullptr;
};
