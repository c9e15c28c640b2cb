/*
 * Drives a session from the loading overlay to the closing notice. The overlay asks for the
 * loader, whose reports move the progress display and finally swap the overlay for the frame. The
 * frame reads the question set through the getters here and hands back the round's score and
 * records, which feed the upload, the result panel and the starting screen. A replay reuses the
 * loaded set and the frame, while quitting, going back, an error and the dialog's leave button all
 * end in Destroy.
 */
#include "examine/Quiz.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/media/MessageBox.h"
#include "examine/ErrorNoteBook.h"
#include "game/ReleaseAfterPass.h"
#include "player/CurrentUser.h"
#include "util/AppSettings.h"
#include "util/SoundConfigUtil.h"
#include "vesk/Vesk.h"

namespace {

// The record framing "{id==question==answer==given}" stays readable once the form is decoded.
std::string EscapeRecordText(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        // The percent sign is escaped too, so a text that already contains "%7B" decodes to itself
        // and not to a brace.
        case '%':
            out += "%25";
            break;
        case '{':
            out += "%7B";
            break;
        case '}':
            out += "%7D";
            break;
        case '=':
            out += "%3D";
            break;
        default:
            out += c;
        }
    }
    return out;
}

template <class T>
T& Empty() {
    // The getters return references and need an object to refer to while there is no controller.
    // There is one such object for each type, shared by all callers.
    static T none;
    return none;
}

}  // namespace

Quiz* Quiz::Create(IDelegate* delegate, int gameId, TYPE type, int value) {
    Quiz* quiz = new (std::nothrow) Quiz();
    if (!quiz || !quiz->init()) {
        Warning("Quiz: the session node could not be created\n");
        std::abort();
    }
    quiz->autorelease();
    // The fields are filled in before Init, which hands this session to the overlay as its
    // delegate and puts it on the scene.
    quiz->m_gameId = gameId;
    quiz->m_type = type;
    quiz->m_delegate = delegate;
    quiz->m_value = value;
    quiz->Init();
    return quiz;
}

// Also covers a session that goes without Destroy. After Destroy the controller pointer is already
// null, and only the updater's reference is left to release.
Quiz::~Quiz() {
    MessageBoxUtil::RemoveDelegate(this);
    if (m_updater) {
        m_updater->Shutdown();
        m_updater->release();
    }
    if (m_controller) {
        m_controller->Destroy();
        delete m_controller;
    }
}

bool Quiz::Init() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        Warning("Quiz: no running scene to show the session on\n");
        return false;
    }
    m_updater = new FrameUpdater<Quiz>();
    m_updater->SetTarget(this);
    ScheduleFrameUpdater(m_updater, 1.0f / 30.0f);
    m_loadingUI = ExamineLoadingUI::CreateUI(this);
    addChild(m_loadingUI);
    scene->addChild(this);
    return true;
}

void Quiz::Update(float dt) {
    if (m_frame) {
        m_frame->Update(dt);
    }
}

void Quiz::StartExamineLoading() {
    if (m_controller) {
        return;
    }
    // The pointer is stored before Init sends the request, so the getters already reach the
    // controller when it reports.
    m_controller = new QuizDataController();
    m_controller->Init(this);
}

void Quiz::OnDataLoaded() {
    if (m_loadingUI) {
        m_loadingUI->UpdateTitle(kLoadingTitle);
        // The bar starts again from zero, since the percentages that follow count media files.
        m_loadingUI->UpdateProgress(0);
    }
}

void Quiz::OnImageProgress(int percent) {
    if (m_loadingUI) {
        m_loadingUI->UpdateProgress(percent);
    }
}

void Quiz::OnImageLoaded() {
    HoldUntilPassEnd(this);
    if (m_loadingUI) {
        m_loadingUI->removeFromParent();
        m_loadingUI = nullptr;
    }
    ShowFrame();
}

void Quiz::ShowFrame() {
    m_frame = ExamineFrameUI::CreateUI(this);
    addChild(m_frame);  // the round starts as the frame enters
}

void Quiz::OnQuizLoadingError(const std::string& message) {
    // A second button leaves: a server that never answers must not hold the child here.
    MessageBoxUtil::PopupDialog("", message, nullptr, "退出", this);
}

void Quiz::onButtonClick(int index) {
    // A dialog answered after the session closed must not start the loader again.
    if (m_closed) {
        return;
    }
    if (index == 1) {
        Destroy();
        return;
    }
    if (m_loadingUI) {
        m_loadingUI->UpdateTitle(kReloadTitle);
    }
    if (m_controller) {
        m_controller->ReLoad();
    }
}

// This and the getters below refer straight into the controller's data, so a reference must not be
// kept beyond the controller's life.
CUtlVector<CUtlVector<NiPointer<ExamineModel>>>& Quiz::GetList() {
    return m_controller ? m_controller->m_groups : Empty<ExamineSet>();
}

CUtlVector<std::string>& Quiz::GetOtherList() {
    return m_controller ? m_controller->m_otherList : Empty<CUtlVector<std::string>>();
}

int& Quiz::GetType() { return m_controller ? m_controller->m_type : Empty<int>(); }

int Quiz::GetLives() { return m_controller ? m_controller->m_life : 0; }

int Quiz::GetTotalTime() { return m_controller ? m_controller->m_totalTime : 0; }

int Quiz::GetPassScore() { return m_controller ? m_controller->m_passScore : 0; }

std::string& Quiz::GetDesc() { return m_controller ? m_controller->m_taskText : Empty<std::string>(); }

void Quiz::SendAnswers(CUtlVector<int>& flags) { m_flags = flags; }

void Quiz::SendResult(bool pass, int score, int time, int rightCount) {
    m_result = pass ? 1 : 0;
    m_score = score;
    // The best score survives replays while m_score holds the last round: after 100 and then 60,
    // SendBack still reports full marks.
    m_bestScore = std::max(m_bestScore, score);
    m_timeUsed = time;
    m_rightCount = rightCount;
}

void Quiz::SendAnswerInfo(CUtlVector<NiPointer<ExamineModel>>& records) {
    m_records = records;
    // The upload reads the score, time and right count, so SendResult has to come before this
    // call.
    SendUpload();
}

std::string Quiz::UploadBody(int gameId, const std::string& userId, int spendTime, int rightCount, int score,
                             const CUtlVector<NiPointer<ExamineModel>>& records) {
    std::string body = "gameid=" + std::to_string(gameId) + "&userId=" + Vesk::UrlEncodeComponent(userId) +
                       "&spendTime=" + std::to_string(spendTime) + "&qokcount=" + std::to_string(rightCount) +
                       "&qerrcount=" + std::to_string(records.Count()) + "&score=" + std::to_string(score);
    if (records.Count() > 0) {
        std::string list;
        for (const NiPointer<ExamineModel>& record : records) {
            // A record carries the given answer as its first option. Id 3, question "1+1=?",
            // answer "2" and given "3" become "{3==1+1%3D?==2==3}", and the joined list is then
            // encoded once more as a form value.
            const std::string given = record->m_options.Count() > 0 ? record->m_options[0] : std::string();
            list += "{" + std::to_string(record->m_id) + "==" + EscapeRecordText(record->m_question) + "==" +
                    EscapeRecordText(record->m_answer) + "==" + EscapeRecordText(given) + "}";
        }
        body += "&errquestions=" + Vesk::UrlEncodeComponent(list);
    }
    return body;
}

void Quiz::SendUpload() {
    if (m_type != TYPE_GAME) {
        return;
    }
    const std::string body = UploadBody(m_gameId, player::userIdText(), m_timeUsed, m_rightCount, m_score, m_records);
    Msg("req data : %s\n", body.c_str());
    HttpRequestUtil::Instance()->ReqPost(
        AppSettings::Get(AppSettings::kInterfaceServiceRoot) + "/gamegroupinterface/UserErrorQuestion.ashx?", body,
        nullptr);
}

void Quiz::SendExamineOver() {
    HoldUntilPassEnd(this);
    if (m_frame) {
        m_frame->setVisible(true);
        // The frame stays visible but drops beneath the result panel, which is added at order 1.
        m_frame->setLocalZOrder(0);
    }
    bool missingPanel = false;
    if (!m_resultUI) {
        m_resultUI = ResultUI::CreateUI(this);
        if (m_resultUI) {
            addChild(m_resultUI, 1);
        } else {
            missingPanel = true;
        }
    }
    if (m_delegate && m_type == TYPE_EXAM) {
        m_delegate->SendBeatMonsterNumber(2, m_score, m_value);
    } else if (m_delegate) {
        // A pass reports the finished study, and a score of 100 or more also the full marks. The
        // kind 1 report below goes out whether the round was passed or not.
        if (m_result == 1) {
            m_delegate->SendFinishStudy(m_value);
            if (m_score > 99) {
                m_delegate->SendGotFullMarks(m_value);
            }
        }
        m_delegate->SendBeatMonsterNumber(1, m_score, m_value);
    }
    // The delegate calls above may already have closed the session, so this is checked again
    // before closing it.
    if (missingPanel && !m_closed) {
        SendBack();  // nothing to show the result on: the session closes as on "back"
    }
}

void Quiz::SendViewWrong() {
    if (m_records.Count() == 0) {
        return;
    }
    if (ErrorNoteBook* book = ErrorNoteBook::creatUI(m_records)) {
        book->setLocalZOrder(1);
        addChild(book);
    }
}

void Quiz::SendAgain() {
    HoldUntilPassEnd(this);
    // Emptied so the review cannot show the previous round's records. m_bestScore is kept on
    // purpose of the later full-marks check in SendBack.
    m_records.RemoveAll();
    if (m_frame) {
        m_frame->setVisible(true);
        m_frame->setLocalZOrder(1);
        m_frame->ReInit();
    } else {
        ShowFrame();
    }
    if (m_resultUI) {
        m_resultUI->removeFromParent();
        m_resultUI = nullptr;
    }
}

void Quiz::SendBack() {
    HoldUntilPassEnd(this);
    // Judged on the best round of the session, not on the last one. It has to come before Destroy,
    // which clears m_delegate.
    if (m_delegate && m_bestScore > 99) {
        m_delegate->UpdateFullMarks(GetId());
    }
    Destroy();
}

void Quiz::SendQuit() { Destroy(); }

void Quiz::SendError(const std::string& message) {
    engine::MessageBox(message, "提示！");
    Destroy();
}

void Quiz::OnGotData(const std::vector<char>* body) {
    Msg("answer records sent: %zu bytes back\n", body ? body->size() : static_cast<size_t>(0));
}

void Quiz::OnHttpRequestError(int) {}

std::vector<std::string> Quiz::getFilePathAtVec(const std::string& folder) {
    std::vector<std::string> names;
    // The lookup refuses a ".." segment; nothing else opens the folder.
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(folder);
    // The error_code overloads report a failure here instead of throwing.
    std::error_code error;
    std::filesystem::directory_iterator it;
    if (!path.empty()) {
        it = std::filesystem::directory_iterator(path, error);
    }
    if (path.empty() || error) {
        Warning("cannot open %s\n", folder.c_str());
        return names;
    }
    // Only the folder itself is walked, not its subfolders. A failed step ends the walk, and the
    // names gathered so far are returned in whatever order the file system gives.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error)) {
            names.push_back(it->path().filename().string());
        }
    }
    return names;
}

void Quiz::ReleaseController() {
    if (!m_controller) {
        return;
    }
    // Withdraws the callbacks at once, so no report arrives before the queued delete has run.
    m_controller->Destroy();
    // The session may be ending from inside one of the loader's own reports.
    QuizDataController* controller = m_controller;
    // From here the getters fall back to Empty, and the destructor does not delete the controller
    // a second time.
    m_controller = nullptr;
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([controller] { delete controller; });
}

void Quiz::Destroy() {
    if (m_closed) {
        return;
    }
    // Set before anything is taken down, so a call that comes back here during the teardown
    // returns at once.
    m_closed = true;
    HoldUntilPassEnd(this);
    MessageBoxUtil::RemoveDelegate(this);
    if (m_updater) {
        m_updater->Shutdown();
    }
    if (m_resultUI) {
        m_resultUI->removeFromParent();
        m_resultUI = nullptr;
    }
    if (m_frame) {
        m_frame->Destroy();
        m_frame = nullptr;
    }
    if (m_loadingUI) {
        m_loadingUI->removeFromParent();
        m_loadingUI = nullptr;
    }
    // Follows the frame's teardown because the frame reads its questions from the controller's
    // lists.
    ReleaseController();
    // The parent's reference goes here; the hold taken above keeps the members usable for the
    // lines below.
    removeFromParent();
    if (SoundConfigUtil::GetBGM()) {
        SoundConfigUtil::StopBGM();
        SoundConfigUtil::PlayBGM("sound/BGM.mp3");
    }
    IDelegate* delegate = m_delegate;
    // Cleared before the call, so nothing done inside OnQuizClosed can reach the delegate through
    // this session again.
    m_delegate = nullptr;
    if (delegate) {
        delegate->OnQuizClosed();
    }
}
