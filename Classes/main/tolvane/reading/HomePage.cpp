/*
 * Runs the hub of one picture book: it downloads the book's package, reads its config.json,
 * fetches the user's stars and then shows the screen from which the activities start. Control runs
 * from `OnInit` through the assets manager's callbacks to `onSuccess`, then to the star request,
 * whose reply creates and fills the screen. Activities run as child states that use the hub as
 * their parent, and they come back through `ChangeState`. The star counts in `m_stars` are shared
 * by the server reply, the video's end and the return from an activity.
 */
#include "tolvane/reading/HomePage.h"

#include <sstream>
#include <utility>

#include <boost/property_tree/json_parser.hpp>

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "examine/ExamineLoadingUI.h"
#include "strings/JsonDepth.h"
#include "tolvane/ReplyFields.h"
#include "tolvane/reading/ActivityFiles.h"
#include "tolvane/reading/CardPage.h"
#include "tolvane/reading/HomePageUI.h"
#include "tolvane/reading/PackagePath.h"
#include "tolvane/reading/QuizPage.h"
#include "tolvane/reading/RecordPage.h"
#include "util/AppSettings.h"
#include "util/IconNode.h"
#include "util/JniUtil.h"
#include "util/SoundConfigUtil.h"
#include "util/TimeUtil.h"
#include "util/UrlUtil.h"
#include "vesk/Vesk.h"

namespace tolvane {
namespace reading {

namespace {

const char* const kSource = "Classes/main/tolvane/reading/HomePage.cpp";
const char* const kStarLoadingName = "star_loading";
const char* const kCurtain = "tolvane/reading2/gc.png";
constexpr float kCurtainTravel = 1816.0f;

// Holds the hub that waits for a video to end, because the video callback is a plain function and
// carries no object. The counted pointer keeps that hub alive until the hook or `OnShutdown`
// empties the slot.
NiPointer<HomePage>& LiveSlot() {
    static NiPointer<HomePage> live;
    return live;
}

void PlayVideoHook(const std::string& text) {
    NiPointer<HomePage> hub = LiveSlot();
    // Slot and callback are cleared before the call, so one start yields one report. The local
    // pointer keeps the hub alive meanwhile.
    LiveSlot() = nullptr;
    s_PlayVideoCallback = nullptr;
    if (hub) {
        hub->OnPlayVideoCallback(text);
    }
}

std::string Enc(const std::string& text) { return Vesk::UrlEncodeComponent(text); }

std::string Number(int value) { return Vesk::MakeNumberString(value); }

// A text of config.json; a missing one is a content error of the package: "" and one warning.
std::string ConfigText(const boost::property_tree::ptree& tree, const char* key) {
    auto found = tree.find(key);
    // A key whose value is an object or a filled array has children and counts as missing too.
    if (found == tree.not_found() || !found->second.empty()) {
        Warning("picture book config.json: no text \"%s\"\n", key);
        return std::string();
    }
    return found->second.data();
}

}  // namespace

HomePage::HomePage(GameState::IDelegate* parent, int rid, std::string userId, std::string shareUrl, int thisdayId,
                   int mode)
    : GameState(parent),
      m_rid(rid),
      m_userId(std::move(userId)),
      m_shareUrl(std::move(shareUrl)),
      m_thisdayId(thisdayId),
      m_mode(mode) {}

HomePage::~HomePage() {
    if (m_assetsManager) {
        m_assetsManager->setDelegate(nullptr);
        m_assetsManager->release();
    }
    // The scene is released here and not in `OnShutdown`, which still needs it to remove the star
    // loading node.
    if (m_scene) {
        m_scene->release();
    }
}

HomePage* HomePage::GetLiveHub() { return LiveSlot(); }

// For rid 42 this gives the writable path followed by "tolvane/42/". The downloaded package is
// read from the "pak" folder below it.
std::string HomePage::GetStorePath() const {
    return engine::FileUtils::getInstance()->getWritablePath() + "tolvane/" + Number(m_rid) + "/";
}

// A "version" key in the config selects the second-generation screen and the curtain on returning
// from an activity. Before the config is parsed the answer is false.
bool HomePage::HasVersion() const { return m_config.find("version") != m_config.not_found(); }

void HomePage::OnInit() {
    GameState::OnInit();
    m_scene = engine::Scene::create();
    // The hub keeps its own reference because activities put other scenes in front and this one is
    // shown again afterwards.
    m_scene->retain();
    if (m_delegate) {
        m_delegate->ChangeScene(m_scene, 0);
    }
    if (m_stars.empty()) {
        // Index 0 is the video, 1 the quiz, 2 the cards and 3 the recording. Other methods index
        // all four without checking, so the size must stay 4.
        m_stars.assign(4, 0);
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string store = GetStorePath();
    if (!files->isDirectoryExist(store)) {
        files->createDirectory(store);
    }
    const std::string base =
        AppSettings::Get(AppSettings::kReadingContentRoot) + "/flash/tamor/newqrlm/" + Number(m_rid) + "/game/";
    // The time in the query makes the address differ between entries, so a cached version text
    // isn't served.
    const std::string version = base + "ver.txt?r=" + std::to_string(TimeUtil::getTime());
    m_assetsManager = engine::assets::AssetsManager::create(base + "pak.zip", version, store);
    m_assetsManager->retain();
    m_assetsManager->setDelegate(this);
    m_assetsManager->setConnectionTimeout(3);
    // Fetched and unpacked again on every entry.
    m_assetsManager->deleteVersion();
    Msg("url : %s\n", (base + "ver.txt").c_str());
    m_assetsManager->update();
    m_scene->addChild(m_assetsManager);

    if (ExamineLoadingUI* loading = ExamineLoadingUI::CreateUI(nullptr)) {
        loading->UpdateTitle("正在加载......");
        loading->setName(kLoadingName);
        m_scene->addChild(loading);
    }
}

void HomePage::OnShutdown() {
    Msg("============%s, %d\n", kSource, __LINE__);
    // Child states go first, while the hub they use as parent is still intact.
    m_children.Shutdown();
    if (m_assetsManager) {
        // Cut off before the release, so a download still under way has no hub to call.
        m_assetsManager->setDelegate(nullptr);
        m_assetsManager->removeFromParent();
        m_assetsManager->release();
        m_assetsManager = nullptr;
    }
    // Another hub may have taken the slot since; its pending video must not be dropped.
    if (LiveSlot() == this) {
        LiveSlot() = nullptr;
    }
    // A late click on the package dialog reaches nobody.
    MessageBoxUtil::RemoveDelegate(this);
    if (m_scene) {
        m_scene->removeChildByName(kStarLoadingName);
    }
    if (m_ui) {
        m_ui->Forget();
        m_ui = nullptr;
    }
    GameState::OnShutdown();
}

// The back key goes to the innermost level: an open activity, else the hub's screen. While loading
// there is neither, and the hub leaves directly.
void HomePage::OnAction(const std::string& name) {
    if (name != "key_back") {
        return;
    }
    Msg("========= %s, %d\n", kSource, __LINE__);
    if (GameState* child = m_children.GetGameState()) {
        child->OnAction(name);
    } else if (m_ui) {
        m_ui->OnBack();
    } else {
        Exit();
    }
}

// Serves as the switchboard for activities. The three page names open a child state if the catalog
// has an entry for them, "StartReadingHomePage" closes the child and shows the hub again, and
// other names go on to the parent.
void HomePage::ChangeState(const std::string& name, int a, int b) {
    static const struct {
        const char* name;
        int id;
    } kPages[] = {{"StartReadingQuizPage", 1}, {"StartReadingCardPage", 2}, {"StartReadingRecordPage", 3}};
    for (const auto& page : kPages) {
        if (name != page.name) {
            continue;
        }
        // The entry points into `m_config`; parsing the config again would invalidate it.
        const boost::property_tree::ptree* entry = GetCatalogObjectById(page.id);
        if (!entry) {
            return;
        }
        if (!ActivityFiles(entry, GetStorePath() + "/pak/").HasFolder()) {
            // Nothing of an activity outside the package is shown.
            Warning("%s: the activity's folder is not in the package\n", page.name);
            return;
        }
        const std::string pak = GetStorePath() + "/pak/";
        if (page.id == 1) {
            m_children.SetGameState(NiPointer<GameState>(new QuizPage(this, entry, pak, m_rid, m_userId)));
            return;
        }
        if (page.id == 2) {
            m_children.SetGameState(NiPointer<GameState>(new CardPage(this, entry, pak, m_rid, m_userId)));
            return;
        }
        m_children.SetGameState(NiPointer<GameState>(
            new RecordPage(this, entry, pak, m_rid, m_userId, m_shareUrl, m_recordStars)));
        return;
    }
    if (name == "StartReadingHomePage") {
        m_children.Shutdown();
        ChangeScene(m_scene, 0);
        // For the return, `a` is the activity and `b` its stars. With a versioned book, (1, 3)
        // draws the curtain and raises the quiz to 3 locally; other returns ask the server for the
        // counts.
        if ((a == 1 || a == 2) && HasVersion()) {
            EnterAction(a, b);
        } else {
            ReqStarData();
        }
        return;
    }
    if (m_delegate) {
        m_delegate->ChangeState(name, a, b);
    }
}

void HomePage::ChangeState(const std::string& name, const std::string& text, const std::string& extra) {
    if (m_delegate) {
        m_delegate->ChangeState(name, text, extra);
    }
}

void HomePage::RunCmd(const std::string& name, int value) {
    if (m_delegate) {
        m_delegate->RunCmd(name, value);
    }
}

void HomePage::SendPacket(PacketBase& packet) {
    if (m_delegate) {
        m_delegate->SendPacket(packet);
    }
}

// Registrations from child states end here and aren't passed to the parent.
void HomePage::AddPacketHandler(NiPointer<PacketHandler>) {}

void HomePage::RemovePacketHandler(NiPointer<PacketHandler>) {}

void HomePage::ChangeScene(void* scene, int transition) {
    if (m_delegate) {
        m_delegate->ChangeScene(scene, transition);
    }
}

void HomePage::Exit() {
    ChangeState(m_mode == 2 ? "Exit" : "StartHomePage", 0, 0);
}

void HomePage::DismissLoadingUI() {
    if (m_scene) {
        m_scene->removeChildByName(kLoadingName);
    }
}

void HomePage::onError(engine::assets::AssetsManager::ErrorCode code) {
    using Code = engine::assets::AssetsManager::ErrorCode;
    Msg("HomePage::onError %d\n", static_cast<int>(code));
    const char* message = nullptr;
    switch (code) {
    case Code::CREATE_FILE:
        message = "创建资源文件出错，请退出重试";
        break;
    case Code::NETWORK:
    case Code::UNCOMPRESS:
        message = "处理资源文件出错，请退出重试";
        break;
    case Code::NO_NEW_VERSION:
        // The package is already in the store: go on with it.
        if (engine::FileUtils::getInstance()->isFileExist(GetStorePath() + "/pak/config.json")) {
            onSuccess();
            return;
        }
        message = "处理资源文件出错，请退出重试";
        break;
    }
    if (message) {
        // `onButtonClick` acts while this is set and clears it, so a second click doesn't exit
        // twice.
        m_dialogShown = true;
        MessageBoxUtil::PopupDialog("", message, "好", nullptr, this);
    }
}

void HomePage::onButtonClick(int /*index*/) {
    if (!m_dialogShown) {
        return;
    }
    m_dialogShown = false;
    DismissLoadingUI();
    Exit();
}

void HomePage::onProgress(int percent) {
    // Progress may arrive when the loading node is gone or not yet there; it is then ignored.
    if (auto* loading = m_scene ? dynamic_cast<ExamineLoadingUI*>(m_scene->getChildByName(kLoadingName)) : nullptr) {
        loading->UpdateProgress(percent);
    }
}

void HomePage::onSuccess() {
    DismissLoadingUI();
    // The config has to be parsed before the star request, since the reply handler uses it to
    // choose the screen and fill it.
    LoadConfigFile();
    ReqStarData();
}

void HomePage::LoadConfigFile() {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(GetStorePath() + "/pak/config.json");
    Msg("config.json: %zu bytes\n", text.size());
    ParseConfig(text, m_config);
}

// On failure the tree is left empty rather than half read, so lookups find no version and no
// catalog entries. The caller here ignores the result and relies on that.
bool HomePage::ParseConfig(const std::string& text, boost::property_tree::ptree& config) {
    config.clear();
    try {
        // Checked before parsing because `read_json` recurses with the nesting, and an overflowing
        // stack couldn't be caught as an exception.
        if (JsonNestedTooDeeply(text)) {
            throw std::runtime_error("config.json nested too deeply");
        }
        std::istringstream in(text);
        boost::property_tree::read_json(in, config);
        return true;
    } catch (const std::exception& e) {
        Warning("exception : %s\n", e.what());
        config.clear();
        return false;
    }
}

const boost::property_tree::ptree* HomePage::GetCatalogObjectById(int id) const { return FindCatalog(m_config, id); }

// Ids are compared as whole integers, and the first match wins. Among entries with the ids "0",
// "x" and "2", a search for 2 passes over "x" and returns the third; an entry without an id is
// skipped as well.
const boost::property_tree::ptree* HomePage::FindCatalog(const boost::property_tree::ptree& config, int id) {
    auto catalog = config.find("Catalog");
    if (catalog == config.not_found()) {
        return nullptr;
    }
    for (const auto& child : catalog->second) {
        int entryId = 0;
        auto found = child.second.find("id");
        if (found != child.second.not_found() && found->second.empty() &&
            ReadWholeInt(found->second.data(), entryId) && entryId == id) {
            return &child.second;
        }
    }
    return nullptr;
}

void HomePage::ReqStarData() {
    // The named loading node doubles as the mark of a running request: while it is in the scene,
    // another call does nothing.
    if (!m_scene || m_scene->getChildByName(kStarLoadingName)) {
        return;
    }
    HttpLoadingUI* loading = HttpLoadingUI::CreateUI(this);
    if (!loading) {
        return;
    }
    loading->setName(kStarLoadingName);
    loading->UpdateTitle("正在加载");
    loading->ShowProgressBar(false);
    m_scene->addChild(loading);
    loading->Req(TolvaneUrl + "/IOS/NewQRLMReadUserStar?rid=" + Enc(Number(m_rid)) + "&userid=" + Enc(m_userId), 0);
}

void HomePage::OnHttpLoadingReqDone(const std::string& body, int /*tag*/) {
    // The screen is made on the first reply and reused later, so returning from an activity just
    // refreshes it.
    if (!m_ui) {
        m_ui = HasVersion() ? UI2::CreateUI(this) : UI::CreateUI(this);
        if (m_ui) {
            m_scene->addChild(m_ui);
        }
    }
    std::string message;
    boost::property_tree::ptree value;
    // A reply that isn't accepted leaves the old counts, zeros at first, and the screen is still
    // filled below.
    if (UrlUtil::ParseNetworkReplyValue(body, message, value) == 1) {
        ReplyFields fields("NewQRLMReadUserStar");
        const char* keys[] = {"ROne", "RTwo", "RThree", "RFour"};
        for (int i = 0; i < 4; ++i) {
            m_stars[i] = Vesk::atoi(fields.Text(value, keys[i]).c_str());
        }
        // Kept apart from `m_stars` because it is handed to the recording page when that opens.
        m_recordStars = m_stars[3];
    }
    ApplyToScreen();
}

void HomePage::ApplyToScreen() {
    if (!m_ui) {
        return;
    }
    m_ui->UpdateStarCount(m_stars[0], m_stars[1], m_stars[2], m_stars[3]);
    m_ui->SetTitle(ConfigText(m_config, "Name"));
    const std::string pak = GetStorePath() + "pak";
    m_ui->SetTitleAudioFilePath(PackagePath::Resolve(pak, ConfigText(m_config, "BGM")));
    m_ui->SetBackgroundFilePath(PackagePath::Resolve(pak, ConfigText(m_config, "img")));
    std::string title;
    std::vector<std::string> paragraphs;
    auto advice = m_config.find("QinZiJianYi");
    if (advice == m_config.not_found()) {
        Warning("picture book config.json: no \"QinZiJianYi\"\n");
    } else {
        title = ConfigText(advice->second, "title");
        auto content = advice->second.find("content");
        if (content != advice->second.not_found()) {
            for (const auto& item : content->second) {
                // An item without "txt" still adds an empty paragraph, so the count matches the
                // config's.
                paragraphs.push_back(ConfigText(item.second, "txt"));
            }
        }
    }
    m_ui->SetAdviseInfo(title, paragraphs);
}

// Without a star reply the hub leaves by "Exit" whatever the mode, unlike `Exit()`, which goes by
// `m_mode`.
void HomePage::OnHttpLoadingReqError(int /*code*/) { ChangeState("Exit", 0, 0); }

// Activity 0 is the video, played straight from here; 1 to 3 index the table of page names, and
// other numbers do nothing beyond stopping the sounds.
void HomePage::StartCatalog(int activity) {
    SoundConfigUtil::StopAllEffects();
    static const char* const kPages[] = {nullptr, "StartReadingQuizPage", "StartReadingCardPage",
                                         "StartReadingRecordPage"};
    if (activity >= 1 && activity <= 3) {
        ChangeState(kPages[activity], 0, 0);
        return;
    }
    if (activity != 0) {
        return;
    }
    const boost::property_tree::ptree* video = GetCatalogObjectById(0);
    if (!video) {
        return;
    }
    // Hook and slot are set before playback starts, so even an immediate end finds its hub.
    s_PlayVideoCallback = &PlayVideoHook;
    LiveSlot() = this;
    PlayVideo(ConfigText(*video, "url"));
    // Joining the day is reported when the video starts, not when it ends.
    if (m_thisdayId != 0) {
        HttpRequestUtil::Instance()->Req(TolvaneUrl + "/mobile/TMActivity/JoinSomeDay?userid=" + Enc(m_userId) +
                                             "&thisdayId=" + Enc(Number(m_thisdayId)),
                                         nullptr);
        HuiBenActivity();
    }
}

void HomePage::OnPlayVideoCallback(const std::string& text) {
    if (text != "exit") {
        return;
    }
    // Finishing the video lifts its count to at least 3: 1 becomes 3, while 4 stays 4. The report
    // below is sent in both cases.
    if (m_stars[0] <= 2) {
        m_stars[0] = 3;
        if (m_ui) {
            m_ui->UpdateStarCount(m_stars[0], m_stars[1], m_stars[2], m_stars[3]);
        }
    }
    HttpRequestUtil::Instance()->Req(TolvaneUrl + "/IOS/NewQRLMReadUserStarAdd?rid=" + Enc(Number(m_rid)) +
                                         "&userid=" + Enc(m_userId) + "&typeid=1&star=3",
                                     nullptr);
}

// Plays the curtain's opening on the hub's scene and raises one star count afterwards, so the
// change appears once the screen is visible. `activity` is used directly as an index into
// `m_stars`.
void HomePage::EnterAction(int activity, int stars) {
    if (!m_scene) {
        return;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    IconNode* curtain = IconNode::create();
    curtain->LoadFromLocal(kCurtain);
    curtain->setName("enter_action");
    curtain->setPosition(engine::Vec2(win.width / 2, win.height / 2));
    m_scene->addChild(curtain);
    // The counted pointer in the callback keeps the hub alive until the curtain's action is gone.
    NiPointer<HomePage> self = this;
    curtain->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.2f),
         engine::MoveTo::create(0.3f, engine::Vec2(win.width / 2 + kCurtainTravel, win.height / 2)),
         engine::CallFunc::create([self, activity, stars] {
             if (self->m_scene) {
                 self->m_scene->removeChildByName("enter_action");
             }
             if (activity >= 0 && activity < static_cast<int>(self->m_stars.size()) &&
                 self->m_stars[activity] < stars) {
                 self->m_stars[activity] = stars;
                 if (self->m_ui) {
                     self->m_ui->UpdateStarCount(self->m_stars[0], self->m_stars[1], self->m_stars[2],
                                                 self->m_stars[3]);
                 }
             }
         })}));
}

// Counts the activities finished without a gap from the start. Stars (3, 2, 0) give level 2, (0,
// 3, 3) give 0 because the video comes first, and three non-zero counts give 3.
int HomePage::UnlockLevel(int video, int quiz, int cards) {
    const int stars[] = {video, quiz, cards};
    int level = 0;
    while (level < 3 && stars[level] > 0) {
        ++level;
    }
    return level;
}

}  // namespace reading
}  // namespace tolvane
