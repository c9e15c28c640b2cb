/*
 * Runs the page where a reader records a spoken take for each page of a picture book and uploads
 * it. Opening goes from the story request through the downloads of earlier takes to either the
 * entry window or the recording screen. A new take then passes through two steps, a file upload by
 * the host and a post of the resulting URL to the server, with the record's state marking how far
 * it got. One take is in flight at a time, guarded by one time-out. The host answers through free
 * functions, which find the page through a single shared slot that OnInit fills and OnShutdown
 * clears.
 */
#include "tolvane/reading/RecordPage.h"

#include <climits>
#include <cstdlib>
#include <sstream>
#include <utility>

#include <boost/property_tree/json_parser.hpp>

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Director.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "natives/HostNatives.h"
#include "strings/JsonDepth.h"
#include "tolvane/ReplyFields.h"
#include "tolvane/reading/ActivityFiles.h"
#include "tolvane/reading/RecordUI.h"
#include "util/JniUtil.h"
#include "util/UrlUtil.h"
#include "vesk/Vesk.h"

namespace tolvane {
namespace reading {

namespace {

// The slot holds an NiPointer, so a page in it stays referenced until OnShutdown empties it or
// another page replaces it.
NiPointer<RecordPage>& LiveSlot() {
    static NiPointer<RecordPage> live;
    return live;
}

std::string Enc(const std::string& text) { return Vesk::UrlEncodeComponent(text); }

std::string Number(int value) { return Vesk::MakeNumberString(value); }

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    return Vesk::replace_all_distinct(text, from, to);
}

// The depth is checked before parsing because read_json descends once per nesting level, and very
// deep text could exhaust the stack. Malformed text ends up as false through the catch, so callers
// need no handler of their own.
bool ReadJson(const std::string& text, boost::property_tree::ptree& tree) {
    try {
        if (JsonNestedTooDeeply(text)) {
            return false;
        }
        std::istringstream in(text);
        boost::property_tree::read_json(in, tree);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A whole decimal number of the tree's child; false when there is none or it is no number.
bool Number(const boost::property_tree::ptree& tree, const char* key, double& value) {
    auto found = tree.find(key);
    if (found == tree.not_found() || !found->second.empty()) {
        return false;
    }
    const std::string& text = found->second.data();
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The end pointer must have reached the terminator, so "12" is accepted while "12x" and an
    // empty text are not.
    return !text.empty() && *end == '\0';
}

}  // namespace

RecordPage::RecordPage(GameState::IDelegate* parent, const boost::property_tree::ptree* entry, std::string pakPath,
                       int rid, std::string userId, std::string shareUrl, int stars)
    : ActivityPage(parent, entry, std::move(pakPath), rid, std::move(userId), "recording", stars),
      m_shareUrl(std::move(shareUrl)) {}

RecordPage* RecordPage::GetLivePage() { return LiveSlot(); }

// Null for an index outside the list. The pointer aims into m_records, so it must not be kept
// across a reload, which empties and refills that list.
const RecordPage::record_info* RecordPage::RecordAt(int index) const {
    return index >= 0 && index < m_records.Count() ? &m_records[index] : nullptr;
}

std::string RecordPage::TakeOf(int page) const {
    const record_info* record = RecordAt(page);
    return record ? record->localPath : std::string();
}

// The callback is set before the recording starts, so that the host's answer finds
// RecordPageVoiceRecord.
void RecordPage::AskTake(float maxtime, float mintime) {
    s_VoiceRecordCallback = &RecordPageVoiceRecord;
    StartVoiceRecord(maxtime, mintime);
}

void RecordPageVoiceRecord(const std::string& json) {
    // The local pointer keeps the page alive for the whole call, even if handling the result shuts
    // the page down and empties the slot.
    NiPointer<RecordPage> page = LiveSlot();
    if (!page) {
        Msg("voice_record: no recording page\n");
        return;
    }
    page->OnVoiceRecord(json);
}

void OnUploadFile(const std::string& json) {
    NiPointer<RecordPage> page = LiveSlot();
    if (!page) {
        Msg("upload_file: no recording page\n");
        return;
    }
    page->OnUploadFileDone(json);
}

// Gives the pages in the order of the entry's "list", and an empty vector when there is no entry
// or no list. Sound and picture go through ActivityFiles::File, while the tip is used as the text
// stands.
std::vector<RecordPage::page_info> RecordPage::ReadPages() const {
    std::vector<page_info> pages;
    if (!m_entry) {
        return pages;
    }
    auto list = m_entry->find("list");
    if (list == m_entry->not_found()) {
        Warning("picture book recording: no \"list\"\n");
        return pages;
    }
    const ActivityFiles files(m_entry, m_pakPath);
    for (const auto& item : list->second) {
        page_info page;
        page.sound = files.File(ActivityFiles::Text(item.second, "sound", "recording"));
        page.img = files.File(ActivityFiles::Text(item.second, "img", "recording"));
        page.tip = ActivityFiles::Text(item.second, "tip", "recording");
        page.mintime = Vesk::atoi(ActivityFiles::Text(item.second, "mintime", "recording").c_str());
        page.maxtime = Vesk::atoi(ActivityFiles::Text(item.second, "maxtime", "recording").c_str());
        pages.push_back(std::move(page));
    }
    return pages;
}

void RecordPage::OnInit() {
    GameState::OnInit();
    LiveSlot() = this;
    g_OnUploadFile = &OnUploadFile;
    // The scene has to exist before ReqData, which returns without asking for anything when
    // m_scene is null.
    ShowScene(engine::Scene::create());
    ReqData();
}

void RecordPage::OnShutdown() {
    HttpRequestUtil::Instance()->RemoveCallback(this);
    // A late download or dialog click reaches nobody.
    tsly::FileManager::getInstance()->RemoveCallback(this);
    MessageBoxUtil::RemoveDelegate(this);
    // Must run while m_screen, m_recordUI and m_scene are still set, since those are the nodes it
    // searches for the timer. The timer's closure also holds a reference to this page.
    UnscheduleTimeout();
    // Compared first, so that a page shutting down late does not clear the slot of one that has
    // already taken its place.
    if (LiveSlot() == this) {
        LiveSlot() = nullptr;
    }
    // m_recordUI is left to the block below, so it is told to forget the page just once when it is
    // also the current screen.
    if (m_screen && m_screen != m_recordUI) {
        m_screen->Forget();
    }
    m_screen = nullptr;
    if (m_recordUI) {
        m_recordUI->Forget();
        m_recordUI = nullptr;
    }
    if (m_enterUI) {
        m_enterUI->Forget();
        m_enterUI = nullptr;
    }
    GameState::OnShutdown();
}

void RecordPage::OnAction(const std::string& name) {
    if (name != "key_back") {
        return;
    }
    // The entry window leaves the page at once, while the recording screen decides for itself what
    // back means. While the story is still loading neither exists and the key does nothing.
    if (m_enterUI) {
        Back();
    } else if (m_recordUI) {
        m_recordUI->onBack();
    }
}

void RecordPage::Back() {
    GameState::IDelegate* parent = m_delegate;
    // Cleared before the call, so a second Back, say from a dialog click after an error, changes
    // no state again.
    m_delegate = nullptr;
    if (parent) {
        parent->ChangeState("StartReadingHomePage", 3, m_stars);
    }
}

// Opens the recording screen if there is none yet and closes the entry window. The mode counts
// only when the screen is created; with one already open it is ignored.
void RecordPage::ShowScreen(int mode) {
    if (!m_scene) {
        return;
    }
    if (!m_recordUI) {
        if (RecordUI* screen = RecordUI::CreateUI(this, m_recordUI, mode)) {
            m_scene->addChild(screen);
            if (!m_screen) {
                m_screen = screen;
            }
        }
    }
    if (m_enterUI) {
        // Asked from its own buttons: it leaves at the end of the pass.
        m_enterUI->Forget();
        m_enterUI->setVisible(false);
        m_enterUI->runAction(engine::RemoveSelf::create());
        m_enterUI = nullptr;
    }
}

void RecordPage::SetScreen(IScreen* screen) {
    // The timer sits on the old window's node, so it has to be cancelled before m_screen changes.
    // A take in flight then gets the full kUploadTimeout again on the new one.
    UnscheduleTimeout();
    m_screen = screen;
    if (IsUploading()) {
        // The take in flight keeps a time-out, now on the new window.
        ScheduleTimeout();
    }
}

// Falls back to the recording screen, but only when the window being removed is the current one;
// removing any other leaves m_screen alone.
void RecordPage::RemoveScreen(IScreen* screen) {
    if (screen && m_screen == screen) {
        SetScreen(m_recordUI);
    }
}

void RecordPage::Record() { ShowScreen(0); }

void RecordPage::Works() { ShowScreen(1); }

void RecordPage::Share() {
    ShareBook(m_entry ? ActivityFiles::Text(*m_entry, "share_title", "recording") : std::string(), m_shareUrl);
}

void RecordPage::ShareBook(const std::string& title, const std::string& url) {
    // A "|" would split the host's text.
    OnlineShare(Replaced(title, "|", "｜"), Replaced(url, "|", "%7C"));
}

// ---- the records ----

int RecordPage::GetRecordState() const {
    int without = 0;
    int uploaded = 0;
    int pending = 0;
    for (int i = 0; i < m_records.Count(); ++i) {
        const record_info& r = m_records[i];
        if (r.localPath.empty()) {
            ++without;
        } else if (r.state == kDone) {
            ++uploaded;
        } else {
            ++pending;
        }
    }
    if (pending > 0) {
        return without > 0 ? 3 : 2;
    }
    if (uploaded > 0) {
        return without > 0 ? 4 : 1;
    }
    return 0;
}

// A take counts as in flight during both steps, the file upload and the post of its URL.
bool RecordPage::IsUploading() const {
    for (int i = 0; i < m_records.Count(); ++i) {
        if (m_records[i].state == kUploading || m_records[i].state == kPosting) {
            return true;
        }
    }
    return false;
}

void RecordPage::SetRecordUploadType(unsigned int from, unsigned int to) {
    for (int i = 0; i < m_records.Count(); ++i) {
        if (m_records[i].state == from) {
            m_records[i].state = to;
        }
    }
}

// The key joins book and sentence, as in "reading_12_3" for rid 12 and sid 3. StoredTake builds
// the same text itself, so the two must change together.
std::string RecordPage::LocalKey(int sid) const { return "reading_" + Number(m_rid) + "_" + Number(sid); }

void RecordPage::AddLocalRecord(int sid, const std::string& path) {
    engine::KeyValueStore::getInstance()->setStringForKey(LocalKey(sid), path);
}

void RecordPage::RemoveLocalRecord(int sid) { engine::KeyValueStore::getInstance()->deleteValueForKey(LocalKey(sid)); }

bool RecordPage::GetLocalRecord(int sid, std::string& path) const { return StoredTake(m_rid, sid, path); }

bool RecordPage::StoredTake(int rid, int sid, std::string& path) {
    path = engine::KeyValueStore::getInstance()->getStringForKey("reading_" + Number(rid) + "_" + Number(sid));
    // A stored path whose file is gone counts as no take, and the path is handed back empty.
    if (!path.empty() && !engine::FileUtils::getInstance()->isFileExist(path)) {
        path.clear();
    }
    return !path.empty();
}

engine::Node* RecordPage::TimerNode() const {
    return m_screen ? m_screen->ScreenNode() : static_cast<engine::Node*>(m_scene);
}

void RecordPage::ScheduleTimeout() {
    if (engine::Node* node = TimerNode()) {
        // The closure holds its own reference, so the page outlives the timer and cannot be gone
        // when it fires.
        NiPointer<RecordPage> self = this;
        node->scheduleOnce([self](float) { self->UploadAllRecordTimeout(kUploadTimeout); }, kUploadTimeout,
                           kTimeoutKey);
    }
}

void RecordPage::UnscheduleTimeout() {
    // The current screen may have changed since the timer was set, so each node that could carry
    // it is searched, not just the one TimerNode would give now.
    for (engine::Node* node : {m_screen ? m_screen->ScreenNode() : nullptr, static_cast<engine::Node*>(m_recordUI),
                               static_cast<engine::Node*>(m_scene)}) {
        if (node) {
            node->unschedule(kTimeoutKey);
        }
    }
}

// Starts the first waiting take in list order, which need not be the one just recorded, and
// returns after that one. With the states done, post failed and none, the second record goes
// first.
void RecordPage::UploadRecord() {
    if (IsUploading()) {
        // Nothing new starts while one take is on its way; an upload-all that asked fails at once.
        if (m_uploadAll) {
            m_uploadAll = false;
            if (m_screen) {
                m_screen->UploadRecordFail();
            }
        }
        return;
    }
    for (int i = 0; i < m_records.Count(); ++i) {
        record_info& r = m_records[i];
        // The file already reached the host's storage and uploadedUrl is filled, so only the post
        // is repeated.
        if (r.state == kPostFailed) {
            r.state = kPosting;
            ScheduleTimeout();
            UploadRecordInfo(r);
            return;
        }
        if ((r.state == kNone || r.state == kUploadFailed) && !r.localPath.empty()) {
            // The state is set before the request goes out, because OnUploadFileDone looks for a
            // record in kUploading and drops the result if it finds none.
            r.state = kUploading;
            ScheduleTimeout();
            UploadFile(r.localPath);
            return;
        }
    }
}

void RecordPage::UploadRecordInfo(record_info& record) {
    HttpRequestUtil::Instance()->Req(TolvaneUrl + "/IOS/NewQRLMStoryUserInfo?userid=" + Enc(m_userId) + "&rid=" +
                                         Enc(Number(m_rid)) + "&sid=" + Enc(Number(record.sid)) + "&Sound=" +
                                         Enc(record.uploadedUrl),
                                     this);
}

// Sends the waiting takes one after another: each finished post calls this again from OnGotData
// until the state is 1 or 4. With nothing waiting it reports success straight away.
void RecordPage::UploadAllRecord() {
    const int state = GetRecordState();
    if (state == 1 || state == 4) {
        if (m_screen) {
            m_screen->UploadRecordSuccess();
        }
        return;
    }
    m_uploadAll = true;
    UploadRecord();
}

void RecordPage::CancelUploadAllRecord() { UploadAllRecordTimeout(0); }

// Serves the timer and a cancel alike. Each step falls back to its own failed state, so a take
// that was posting repeats only the post and one that was uploading sends its file again. The
// screen is told only if it asked for an upload of everything.
void RecordPage::UploadAllRecordTimeout(float /*seconds*/) {
    UnscheduleTimeout();
    // The take in flight goes again on the next try; a late result for it is dropped.
    HttpRequestUtil::Instance()->RemoveCallback(this);
    SetRecordUploadType(kPosting, kPostFailed);
    SetRecordUploadType(kUploading, kUploadFailed);
    if (m_uploadAll) {
        m_uploadAll = false;
        if (m_screen) {
            m_screen->UploadRecordFail();
        }
    }
}

void RecordPage::UploadStar() {
    // Sent at most once, only for a reader without stars, and only when each record has an
    // uploaded take.
    if (m_stars != 0 || m_starSent || GetRecordState() != 1) {
        return;
    }
    m_starSent = true;
    SendStar(4);
}

// ---- opening ----

void RecordPage::ReqData() {
    if (!m_scene) {
        return;
    }
    if (HttpLoadingUI* loading = HttpLoadingUI::CreateUI(this)) {
        loading->UpdateTitle("正在数据......");
        loading->ShowProgressBar(false);
        m_scene->addChild(loading);
        loading->Req(TolvaneUrl + "/IOS/NewQRLMReadStory?rid=" + Enc(Number(m_rid)) + "&userid=" + Enc(m_userId), 0);
    }
    if (engine::Node* bar = RecordUI::LoadingUI::CreateUI()) {
        // The name is how UpdateProgress finds the bar later and how LoadRecordAudio removes it,
        // as no pointer to it is kept.
        bar->setName(kLoadingName);
        m_scene->addChild(bar);
    }
}

// Records keep the order of the reply, which matters because takes are looked up by page index.
// False means the reply was not a success, and the list is then empty.
bool RecordPage::ParseStory(const std::string& body, std::vector<record_info>& records) {
    records.clear();
    std::string message;
    boost::property_tree::ptree value;
    if (UrlUtil::ParseNetworkReplyValue(body, message, value) != 1) {
        return false;
    }
    ReplyFields fields("NewQRLMReadStory");
    for (const auto& item : value) {
        record_info record;
        // An item without its id keeps its place, as sid 0.
        record.sid = fields.Int(item.second, "Id");
        record.remoteUrl = fields.Text(item.second, "UserSound");
        records.push_back(std::move(record));
    }
    return true;
}

void RecordPage::OnHttpLoadingReqDone(const std::string& body, int /*tag*/) {
    std::vector<record_info> records;
    if (!ParseStory(body, records)) {
        Back();
        return;
    }
    tsly::FileManager* cache = tsly::FileManager::getInstance();
    m_records.RemoveAll();
    for (record_info& record : records) {
        // A take stored on the device wins over the server's copy, as its key is deleted only once
        // the post has succeeded. The server's sound is used only without one, and straight from
        // the cache if it is there.
        GetLocalRecord(record.sid, record.localPath);
        if (record.localPath.empty() && !record.remoteUrl.empty() && cache->IsFileExist(record.remoteUrl)) {
            record.localPath = cache->GetFileLocalPath(record.remoteUrl);
            record.state = record.localPath.empty() ? kNone : kDone;
        }
        m_records.AddToTail(std::move(record));
    }
    if (m_records.Count() == 0) {
        Back();
        return;
    }
    UploadStar();
    StartLoadRecordAudio();
}

void RecordPage::OnHttpLoadingReqError(int /*code*/) { Back(); }

void RecordPage::StartLoadRecordAudio() {
    m_loadingPos = 0;
    // The share of the bar for each record: with four records it is 25, so two finished ones show
    // 50.
    m_percent = m_records.Count() > 0 ? 100.0f / static_cast<float>(m_records.Count()) : 0.0f;
    LoadRecordAudio();
}

// Walks on from m_loadingPos past records that need no download. At the first that does, it starts
// the download and returns; OnLoadedComplete calls it again, and the same record is then passed
// because its localPath is set. Only after the last one does it remove the bar and open a window.
void RecordPage::LoadRecordAudio() {
    tsly::FileManager* cache = tsly::FileManager::getInstance();
    while (m_loadingPos < m_records.Count()) {
        const record_info& r = m_records[m_loadingPos];
        if (!r.remoteUrl.empty() && r.localPath.empty() && !cache->IsFileExist(r.remoteUrl)) {
            cache->StartLoadingFile(r.remoteUrl, this);
            return;
        }
        ++m_loadingPos;
        UpdateProgress(static_cast<int>(static_cast<float>(m_loadingPos) * m_percent));
    }
    if (m_scene) {
        m_scene->removeChildByName(kLoadingName);
    }
    if (GetRecordState() == 1) {
        // Remembers that the book was complete on arrival, so that OnGotData does not announce a
        // first completion when a take is later recorded anew.
        m_completeAtEntry = true;
        if (m_scene && !m_enterUI) {
            if (EnterUI* entry = EnterUI::CreateLayer(this)) {
                m_enterUI = entry;
                m_scene->addChild(entry);
            }
        }
    } else {
        m_completeAtEntry = false;
        Record();
    }
}

void RecordPage::UpdateProgress(int percent) {
    if (auto* bar = m_scene ? dynamic_cast<RecordUI::LoadingUI*>(m_scene->getChildByName(kLoadingName)) : nullptr) {
        bar->UpdateProgress(percent);
    }
}

void RecordPage::OnLoadedComplete(const std::string& url) {
    for (int i = 0; i < m_records.Count(); ++i) {
        if (m_records[i].remoteUrl == url) {
            m_records[i].localPath = tsly::FileManager::getInstance()->GetFileLocalPath(url);
            m_records[i].state = kDone;
            break;
        }
    }
    LoadRecordAudio();
}

void RecordPage::OnLoadedProgress(const std::string&, double received, double expected) {
    const double part = expected > 0 ? received / expected : 0.0;
    // Finished records plus the received part of the current one: two of four done and half of the
    // third loaded gives 2 * 25 + 0.5 * 25, shown as 62. An unknown size counts as nothing
    // received.
    UpdateProgress(static_cast<int>(static_cast<double>(m_loadingPos) * m_percent + part * m_percent));
}

void RecordPage::OnLoadedError(const std::string&, int, int, const std::string&) {
    // Loading does not go on after an error; the dialog's button reaches onButtonClick, which
    // leaves the page.
    MessageBoxUtil::PopupDialog("", "网络异常，请稍后再试！", "好", nullptr, this);
}

void RecordPage::onButtonClick(int /*index*/) { Back(); }

// ---- the host's results ----

bool RecordPage::ParseHostResult(const std::string& json, HostResult& result) {
    boost::property_tree::ptree tree;
    double ret = 0;
    // A "ret" no int can hold is no result (converting it would be undefined).
    if (!ReadJson(json, tree) || !Number(tree, "ret", ret) || !(ret >= INT_MIN && ret <= INT_MAX)) {
        return false;
    }
    result = HostResult();
    result.ret = static_cast<int>(ret);
    // A missing key and one that holds an object or array both give an empty text.
    auto text = [&tree](const char* key) {
        auto found = tree.find(key);
        return found != tree.not_found() && found->second.empty() ? found->second.data() : std::string();
    };
    result.filename = text("filename");
    result.url = text("url");
    Number(tree, "time", result.time);
    return true;
}

void RecordPage::OnVoiceRecord(const std::string& json) {
    HostResult result;
    if (!ParseHostResult(json, result)) {
        Warning("voice_record: not a result the page reads\n");
        return;
    }
    // A "ret" of 2 reports that recording has begun, and 1 a finished take, which counts only with
    // a file name and a time other than zero. Everything else is a failure.
    if (result.ret == 2) {
        if (m_screen) {
            m_screen->StartRecord();
        }
        return;
    }
    if (result.ret == 1 && !result.filename.empty() && result.time != 0) {
        // The take belongs to the page that asked for it, even when the screen has moved on since.
        const int i = m_screen ? m_screen->GetRequestedIndex() : -1;
        if (i >= 0 && i < m_records.Count()) {
            m_records[i].localPath = result.filename;
            // Back to kNone even if an earlier take was done, so that UploadRecord picks up the
            // new file. The path is also stored, to be found again on the next opening if the
            // upload does not succeed.
            m_records[i].state = kNone;
            AddLocalRecord(m_records[i].sid, result.filename);
        }
        if (m_screen) {
            m_screen->RecordSuccess();
        }
        UploadRecord();
        return;
    }
    if (m_screen) {
        m_screen->RecordFail();
    }
}

void RecordPage::OnUploadFileDone(const std::string& json) {
    Msg("upload_file: %zu bytes\n", json.size());
    HostResult result;
    if (!ParseHostResult(json, result)) {
        Warning("upload_file: not a result the page reads\n");
        return;
    }
    // A success must match the take in flight by its file name. If take A timed out and B is now
    // uploading, a late result for A is found on a record that is not uploading and is dropped,
    // leaving B and its time-out untouched.
    if (result.ret == 1) {
        bool uploading = false;
        bool other = false;
        for (int i = 0; i < m_records.Count(); ++i) {
            uploading = uploading || m_records[i].state == kUploading;
            other = other || (m_records[i].state != kUploading && m_records[i].localPath == result.filename);
        }
        if (!uploading || other) {
            // A take that timed out before: it goes again on the next try.
            Msg("upload_file: a late result is dropped\n");
            return;
        }
        for (int i = 0; i < m_records.Count(); ++i) {
            record_info& r = m_records[i];
            if (r.state != kUploading) {
                continue;
            }
            if (r.localPath == result.filename) {
                r.state = kPosting;
                r.uploadedUrl = result.url;
                // The time-out set in UploadRecord keeps running, so it covers the upload and the
                // post together.
                UploadRecordInfo(r);
                return;
            }
            // The name belongs to no record, so the take in flight is marked failed and the code
            // below ends the attempt.
            r.state = kUploadFailed;
        }
    }
    UnscheduleTimeout();
    SetRecordUploadType(kUploading, kUploadFailed);
    if (m_uploadAll) {
        CancelUploadAllRecord();
    }
}

void RecordPage::OnGotData(const std::vector<char>* body) {
    std::string message;
    boost::property_tree::ptree value;
    // A null body is read as an empty text and takes the same path through the parser.
    const std::string text = body ? std::string(body->begin(), body->end()) : std::string();
    if (UrlUtil::ParseNetworkReplyValue(text, message, value) != 1) {
        OnHttpRequestError(1);
        return;
    }
    for (int i = 0; i < m_records.Count(); ++i) {
        // Only one take is in flight, so the first record in kPosting is the one this reply
        // answers. Its stored path goes, since the server now has the sound.
        if (m_records[i].state == kPosting) {
            m_records[i].state = kDone;
            RemoveLocalRecord(m_records[i].sid);
            break;
        }
    }
    UnscheduleTimeout();
    // Comes after the record was set to kDone, as the star depends on the state of the whole list.
    UploadStar();
    if (m_uploadAll) {
        const int state = GetRecordState();
        if (state == 1 || state == 4) {
            m_uploadAll = false;
            if (m_screen) {
                m_screen->UploadRecordSuccess();
            }
        } else {
            UploadAllRecord();
        }
    } else if (!m_completeAtEntry && GetRecordState() == 1 && m_screen) {
        m_screen->FirstCompleted();
    }
}

// The uploaded URL stays in the record, so the next try begins at the post. If everything was
// being uploaded, the cancel ends the run and tells the screen.
void RecordPage::OnHttpRequestError(int /*code*/) {
    UnscheduleTimeout();
    SetRecordUploadType(kPosting, kPostFailed);
    if (m_uploadAll) {
        CancelUploadAllRecord();
    }
}

}  // namespace reading
}  // namespace tolvane
