/*
 * Shows a board with each subject's textbook edition, grade and daily tasks, and leads the user to
 * a unit. A subject with stored grade codes opens the unit picker at once; otherwise an edition
 * list is requested, and its reply opens the edition picker, then the grade picker, then the unit
 * picker. The choices are kept per subject in the key-value store, and the labels are redrawn from
 * there. Ranks, player names and finished tasks arrive through callbacks that init registers or
 * asks for and Withdraw ends.
 */
#include "stage/teaching/MainBoardUI.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "base/Spew.h"
#include "classroom/ClassroomReply.h"
#include "classroom/RudaDaZeZevuPage.h"
#include "engine/base/KeyValueStore.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/nodes/Label.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Widget.h"
#include "game/Game.h"
#include "game/ReleaseAfterPass.h"
#include "player/Actor.h"
#include "stage/teaching/TeachingLayouts.h"
#include "util/AppSettings.h"
#include "util/ResourceUtil.h"
#include "util/TaskUtil.h"
#include "vesk/Vesk.h"

using teaching::Find;

namespace {

const char* const kGradeLabels[] = {"一年级", "二年级", "三年级", "四年级", "五年级", "六年级"};
constexpr int kGradeCount = 6;
// One entry per row, so a subject's board shows three tasks at most.
const float kRowY[] = {0, -50, -100};
constexpr float kRowX = -5;

engine::Label* FontLabel(const char* font, const std::string& text) {
    engine::Label* label = engine::Label::createWithBMFont(font, text);
    if (label) {
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    }
    return label;
}

// Replaces the node's children by a label of the textbook font in its middle.
void ShowLabel(engine::Node* node, const std::string& text) {
    node->removeAllChildren();
    if (engine::Label* label = FontLabel(MainBoardUI::kFont, text)) {
        label->setName("label");
        const engine::Size size = node->getContentSize();
        label->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        node->addChild(label);
    }
}

std::string Stored(const std::string& key) { return engine::KeyValueStore::getInstance()->getStringForKey(key); }

}  // namespace

// --- the edition list request ---------------------------------------------------------------------------------

const char* GotKemuConfigData::SiteKey(int subject) {
    switch (subject) {
    case 1:
        return "yuwen";
    case 2:
        return "yingyu";
    case 3:
        return "shuxue";
    case 4:
        return "kexue";
    default:
        return nullptr;
    }
}

// For a subject outside 1 to 4 there is no site key and nothing is sent. ReqSubjectData asks
// IsSent afterwards and releases such a request itself.
GotKemuConfigData::GotKemuConfigData(MainBoardUI* board, int subject)
    : TeachingRequest(kBusy, kFailure), m_board(board) {
    if (const char* key = SiteKey(subject)) {
        m_sent = true;
        Send(AppSettings::Get(AppSettings::kInterfaceServiceRoot) +
             "/gamegroupinterface/GetGradeVersionList.ashx?siteKey=" + key);
    }
}

void GotKemuConfigData::Deliver(const std::string& text) {
    if (MainBoardUI* board = m_board) {
        // Cleared before the call, so this request hands its reply to the board no more than once.
        m_board = nullptr;
        board->OnGotKemuData(text);
    }
}

// --- the daily tasks ------------------------------------------------------------------------------------------

TaskStateBoard* TaskStateBoard::create(int subject) {
    TaskStateBoard* board = new (std::nothrow) TaskStateBoard(subject);
    if (!board || !board->init()) {
        delete board;
        return nullptr;
    }
    board->autorelease();
    // This step reports no failure: if the row layouts do not load, the board is still returned,
    // only without rows.
    board->initFromFile();
    return board;
}

// Builds the rows blank first and then fills them from the subject's task list. Rows without a
// task keep an empty name and a hidden star_1.
void TaskStateBoard::initFromFile() {
    std::vector<engine::Node*> rows;
    for (float y : kRowY) {
        engine::Node* row = teaching::LoadLayout("Node3.csb");
        if (!row) {
            // A row that fails to load is left out of the list, so the tasks move on to the next
            // row that did load and none is lost to the gap.
            continue;
        }
        row->setPosition(engine::Vec2(kRowX, y));
        // The layout's own text is emptied and serves only as a position marker. The visible name
        // is a bitmap font label beside it under the same parent, and the tag lets the second loop
        // find it again.
        if (auto* name = Find<engine::ui::Text>(row, "name_txt")) {
            name->setString("");
            if (engine::Label* label = FontLabel(kFont, "")) {
                label->setTag(kLabelTag);
                label->setPosition(name->getPosition());
                name->getParent()->addChild(label);
            }
        }
        if (engine::Node* lit = Find<engine::Node>(row, "star_1")) {
            lit->setVisible(false);
        }
        addChild(row);
        rows.push_back(row);
    }
    CUtlVector<int> ids;
    TaskUtil::GetTaskListByTypeAndSubType(kTaskType, m_subject, ids);
    // With three rows and five tasks the first three are shown; with two tasks the third row stays
    // blank.
    const int shown = std::min(static_cast<int>(rows.size()), ids.Count());
    for (int i = 0; i < shown; ++i) {
        engine::Node* row = rows[static_cast<size_t>(i)];
        const int id = ids[i];
        // PlayTaskCompleteAnim finds the row of a finished task by this tag.
        row->setTag(id);
        const bool done = TaskUtil::IsDailyTaskDone(id);
        if (engine::Node* lit = Find<engine::Node>(row, "star_1")) {
            lit->setVisible(done);
        }
        if (engine::Node* unlit = Find<engine::Node>(row, "star_0")) {
            unlit->setVisible(!done);
        }
        auto* name = Find<engine::Node>(row, "name_txt");
        if (auto* label = dynamic_cast<engine::Label*>(name ? name->getParent()->getChildByTag(kLabelTag) : nullptr)) {
            label->setString(TaskUtil::GetTaskNote(id));
        }
    }
}

void TaskStateBoard::PlayTaskCompleteAnim(const CUtlVector<int>& taskIds) {
    // Works on a copy of the child list, so the loop does not depend on that list staying
    // unchanged while animations are started.
    const std::vector<engine::Node*> rows(getChildren().begin(), getChildren().end());
    for (engine::Node* row : rows) {
        if (taskIds.Find(row->getTag()) >= 0) {
            PlayAnim(Find<engine::Node>(row, "star_0"));
        }
    }
}

void TaskStateBoard::PlayAnim(engine::Node* star) {
    if (!star) {
        return;
    }
    // The star folder is on the search path only while the animation loads. It is popped before
    // the first return below, so each push has its pop.
    ResourceUtil::PuseImageSearchPath(kStarFolder);
    engine::Node* anim = engine::ui::LayoutLoader::createNode(kStarAnim);
    engine::ui::Timeline* timeline = anim ? engine::ui::LayoutLoader::createTimeline(kStarAnim) : nullptr;
    ResourceUtil::PopImageSearchPath();
    if (!anim) {
        return;
    }
    anim->setPosition(engine::Vec2(25, 25));
    star->addChild(anim);
    if (!timeline) {
        return;
    }
    engine::Node* row = star->getParent();
    anim->runAction(timeline);
    // At the last frame the row's star_1 is shown and the animation node takes itself away, so
    // nothing is left on the star.
    timeline->setLastFrameCallFunc([anim, row] {
        if (engine::Node* lit = row ? Find<engine::Node>(row, "star_1") : nullptr) {
            lit->setVisible(true);
        }
        // The timeline that makes this call runs on the node being removed. The hold keeps the
        // node alive until the current pass is over.
        HoldUntilPassEnd(anim);
        anim->removeFromParent();
    });
    timeline->play("Animation1", true);
}

// --- the board ------------------------------------------------------------------------------------------------

std::string MainBoardUI::GradeLabel(int grade) {
    // Grades count from 1 while the array counts from 0: grade 3 reads entry 2, and 0 or 7 gives
    // an empty string.
    return grade >= 1 && grade <= kGradeCount ? kGradeLabels[grade - 1] : std::string();
}

MainBoardUI* MainBoardUI::CreateUI(IDelegate* delegate) {
    MainBoardUI* board = new (std::nothrow) MainBoardUI();
    if (!board || !board->init()) {
        delete board;
        return nullptr;
    }
    board->autorelease();
    // Set only after init has succeeded, so nothing that init runs may count on the delegate.
    board->m_delegate = delegate;
    return board;
}

// Withdraw also runs here for a board that goes away without Close; after a Close it returns at
// once. The reference to the guide is held until this point, even when the board was closed
// earlier.
MainBoardUI::~MainBoardUI() {
    Withdraw();
    if (m_guide) {
        m_guide->release();
    }
}

bool MainBoardUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    AddNode();
    // The steps below look up their nodes by name under m_root, so there is no point in going on
    // without it. CreateUI then deletes the board and returns null.
    if (!m_root) {
        Warning("MainBoardUI: no layout %s\n", kLayout);
        return false;
    }
    SetGrade();
    SetTextBook();
    SetDailyTask();
    RankingCmdUtil* ranks = RankingCmdUtil::Instance();
    // The delegate is set before the requests go out, so the board is already listening when the
    // replies come.
    ranks->SetDelegate(this);
    for (int type = kFirstRankList; type <= kLastRankList; ++type) {
        ranks->SendReqRankList(type, 0, 1);
    }
    ranks->SendReqMyRankInfo(kOwnValueList);
    ChooseGuide();
    if (Actor* actor = Game::Instance()->GetPlayer()) {
        m_tasks = &actor->GetTaskManager();
        // The manager is remembered so that Withdraw unregisters from the same one, without asking
        // for the player again.
        m_tasks->AddService(this);
    }
    return true;
}

void MainBoardUI::AddNode() {
    engine::Node* root = teaching::LoadLayout(kLayout);
    // m_root stays unset here, which is how init learns that the layout is missing.
    if (!root) {
        return;
    }
    for (int s = 1; s <= kSubjects; ++s) {
        // The subject number is stored on the button, so one handler can serve all subjects and
        // read the number back from the sender.
        if (auto* subject = Find<engine::ui::Widget>(root, Key("SelectBookButton_", s))) {
            teaching::SetIntData(subject, s);
            subject->addClickEventListener([this](engine::Ref* sender) { OnClickSubject(sender); });
        }
        if (auto* modify = Find<engine::ui::Widget>(root, Key("btn_", s))) {
            teaching::SetIntData(modify, s);
            modify->addClickEventListener([this](engine::Ref* sender) { OnClickModifyBook(sender); });
        }
    }
    if (auto* close = Find<engine::ui::Widget>(root, "CloseButton")) {
        close->addClickEventListener([this](engine::Ref* sender) { OnClickClose(sender); });
    }
    m_root = root;
    addChild(m_root);
}

void MainBoardUI::SetTextBook() {
    for (int s = 1; s <= kSubjects; ++s) {
        if (engine::Node* node = Find<engine::Node>(m_root, Key("edition_", s))) {
            ShowLabel(node, ReadEdition(s));
        }
    }
}

// Redraws the grades from the store. A stored "3" shows the third label; text that does not come
// out as 1 to 6 leaves the node cleared.
void MainBoardUI::SetGrade() {
    for (int s = 1; s <= kSubjects; ++s) {
        engine::Node* node = Find<engine::Node>(m_root, Key("grade_", s));
        if (!node) {
            continue;
        }
        node->removeAllChildren();
        const std::string label = GradeLabel(Vesk::atoi(ReadGrade(s).c_str()));
        if (!label.empty()) {
            ShowLabel(node, label);
        }
    }
}

void MainBoardUI::SetDailyTask() {
    for (int n = 0; n < kSubjects; ++n) {
        // These nodes are numbered from 0 but subjects from 1, so task_state_0 holds the tasks of
        // subject 1. OnSelectUnitUIClosed uses the same numbering.
        engine::Node* node = Find<engine::Node>(m_root, Key("task_state_", n));
        if (!node) {
            continue;
        }
        if (TaskStateBoard* tasks = TaskStateBoard::create(n + 1)) {
            node->addChild(tasks);
        }
    }
}

// Starts one guide at most, and the order of the tests decides which. The board guide comes first
// until it is done. After that the daily task guide runs only while subject 1 still lacks an
// edition or a grade: with an edition stored but no grade it can start, with both stored no guide
// does.
void MainBoardUI::ChooseGuide() {
    int task = 0;
    if (!TaskUtil::IsTaskDone(kGuideBoard)) {
        task = kGuideBoard;
    } else if (!ReadEdition(1).empty() && !ReadGrade(1).empty()) {
        task = 0;
    } else if (!TaskUtil::IsTaskDone(kGuideDailyTask)) {
        task = kGuideDailyTask;
    }
    if (task != 0) {
        m_guide = TeacherGuideStep::StartFor(this, task, m_root);
    }
}

void MainBoardUI::StepGuide() {
    if (m_guide) {
        m_guide->DoNextStep();
    }
}

// Stored grade codes mean that a book was chosen before, so the edition and grade pickers are
// skipped. This path leaves m_subject alone and hands the number straight to the unit picker. A
// sender that is not a node counts as subject 0, which has no site key.
void MainBoardUI::OnClickSubject(engine::Ref* button) {
    auto* node = dynamic_cast<engine::Node*>(button);
    const int s = node ? teaching::IntData(node) : 0;
    std::string code1;
    std::string code2;
    ReadGradeCode(s, code1, code2);
    CUtlVector<std::string> codes;
    // A grade may have a single code, with the second one stored empty; only the filled ones go to
    // the picker.
    for (const std::string* code : {&code1, &code2}) {
        if (!code->empty()) {
            codes.AddToTail(*code);
        }
    }
    if (codes.Count() > 0) {
        ShowSelectUnitUI(codes, s);
        StepGuide();
    } else {
        ReqSubjectData(s);
    }
}

// Asks for the edition list even when codes are stored, which is how a book already chosen can be
// changed.
void MainBoardUI::OnClickModifyBook(engine::Ref* button) {
    auto* node = dynamic_cast<engine::Node*>(button);
    ReqSubjectData(node ? teaching::IntData(node) : 0);
    StepGuide();
}

void MainBoardUI::OnClickClose(engine::Ref*) { Close(); }

void MainBoardUI::Close() {
    // Close can run inside the click handler of the board's own button, and removal from the
    // parent may drop the last reference. The hold must come first so that the rest of this call
    // still has a live object.
    HoldUntilPassEnd(this);
    Withdraw();
    if (getParent()) {
        removeFromParent();
    }
}

// Ends every registration that holds a bare pointer to this board, so it must run before the board
// is destroyed. The flag makes a second call harmless and also stops ReqSubjectData from starting
// a new request on a closed board.
void MainBoardUI::Withdraw() {
    if (m_withdrawn) {
        return;
    }
    m_withdrawn = true;
    CommonCmdUtil::Instance()->RemoveCallback(this);
    RankingCmdUtil::Instance()->RemoveDelegate(this);
    LetGoOfRequest();
    if (m_tasks) {
        m_tasks->RemoveService(this);
        m_tasks = nullptr;
    }
}

// Detaches the pending request and forgets it. The board does not release a request that was sent;
// it only drops its pointer.
void MainBoardUI::LetGoOfRequest() {
    if (m_request) {
        m_request->Detach();
        m_request = nullptr;
    }
}

void MainBoardUI::ReqSubjectData(int subject) {
    // Later steps save the edition, grade and codes under m_subject, so it has to be set before
    // any picker opens.
    m_subject = subject;
    // One request at a time: the earlier one is cut off so that its reply does not fill m_editions
    // with another subject's books.
    LetGoOfRequest();
    if (m_withdrawn) {
        return;
    }
    GotKemuConfigData* request = new GotKemuConfigData(this, subject);
    // Nothing was sent, so no reply will ever finish this request and it is released here.
    if (!request->IsSent()) {
        request->release();
        return;
    }
    m_request = request;
}

// Fills the editions from the reply and returns their count. Text that cannot be parsed or a
// ResultCode other than 1 gives 0; a ResultCode of 1 with no usable version list gives -1. The old
// editions are emptied first in every case.
int MainBoardUI::ReadEditions(const std::string& text, CUtlVector<subject_grade_t>& editions) {
    editions.RemoveAll();
    rapidjson::Document document;
    if (!classroom::ParseReply(text, document) || !document.IsObject()) {
        return 0;
    }
    const int code = classroom::IntMember(document, "ResultCode");
    Log("getRet\n");
    Log("getRet %d\n", code);
    if (code != 1) {
        return 0;
    }
    auto value = document.FindMember("Value");
    if (value == document.MemberEnd() || !value->value.IsObject()) {
        return -1;
    }
    auto versions = value->value.FindMember("VersionList");
    if (versions == value->value.MemberEnd() || !versions->value.IsArray()) {
        return -1;
    }
    for (const rapidjson::Value& version : versions->value.GetArray()) {
        // An entry without a name is skipped, since the pickers identify editions by name: three
        // entries with one unnamed give 2. An entry without a grade list is kept with no grades.
        if (!version.IsObject() || !version.HasMember("VersionName")) {
            continue;
        }
        subject_grade_t edition;
        edition.name = classroom::StringMember(version, "VersionName");
        auto grades = version.FindMember("GradeList");
        if (grades != version.MemberEnd() && grades->value.IsArray()) {
            for (const rapidjson::Value& grade : grades->value.GetArray()) {
                edition.grades.AddToTail(
                    {classroom::StringMember(grade, "GradeCode"), classroom::StringMember(grade, "GradeName")});
            }
        }
        editions.AddToTail(edition);
    }
    return editions.Count();
}

void MainBoardUI::OnGotKemuData(const std::string& text) {
    // The request has finished, so the pointer goes first, before any picker can lead to a new
    // request.
    m_request = nullptr;
    // An empty text leaves the editions and the screen as they were.
    if (text.empty()) {
        return;
    }
    // Only -1 stops here; a count of 0 opens the picker with an empty list.
    if (ReadEditions(text, m_editions) >= 0) {
        ShowSelectTextBookUI();
    }
}

void MainBoardUI::ShowSelectTextBookUI() {
    SelectTextBookUI* picker = SelectTextBookUI::create();
    if (!picker) {
        return;
    }
    // The picker gets names only, and the choice comes back to OnSelectEdition as a name to look
    // up in m_editions.
    CUtlVector<std::string> names;
    for (const subject_grade_t& edition : m_editions) {
        names.AddToTail(edition.name);
    }
    picker->SetDelegate(this);
    picker->SetEditionList(names);
    addChild(picker);
}

// Offers those of the six grade labels that occur in the chosen edition's grade names, in the
// order of kGradeLabels. An edition with both 三年级上册 and 三年级下册 offers 三年级 once. If two editions
// share a name the first is taken, and an unknown name leaves the list empty.
void MainBoardUI::OnSelectEdition(const std::string& name) {
    const subject_grade_t* chosen = nullptr;
    for (const subject_grade_t& edition : m_editions) {
        if (edition.name == name) {
            chosen = &edition;
            break;
        }
    }
    CUtlVector<std::string> labels;
    for (const char* label : kGradeLabels) {
        bool found = false;
        for (int i = 0; chosen && i < chosen->grades.Count() && !found; ++i) {
            found = chosen->grades[i].second.find(label) != std::string::npos;
        }
        if (found) {
            labels.AddToTail(label);
        } else {
            Log("%s\n", label);
        }
    }
    if (SelectGradeUI* picker = SelectGradeUI::create()) {
        picker->SetDelegate(this);
        picker->SetGradeList(labels);
        addChild(picker);
    }
    // The edition is stored now, before a grade is chosen. m_edition keeps the name so that
    // OnSelectGrade can find the same entry again.
    WriteEdition(name);
    m_edition = name;
}

// Turns the chosen label into grade codes, stores the choice and opens the unit picker. For 三年级,
// the entries 三年级上册 and 三年级下册 both match, so two codes are collected and firstName is the first of
// the two names.
void MainBoardUI::OnSelectGrade(const std::string& label) {
    CUtlVector<std::string> codes;
    std::string firstName;
    for (const subject_grade_t& edition : m_editions) {
        if (edition.name != m_edition) {
            continue;
        }
        for (const auto& grade : edition.grades) {
            Log("%s, %s\n", grade.first.c_str(), grade.second.c_str());
            // An empty label would be found in every name, so it is ruled out here and in the loop
            // below.
            if (!label.empty() && grade.second.find(label) != std::string::npos) {
                if (codes.Count() == 0) {
                    firstName = grade.second;
                }
                codes.AddToTail(grade.first);
            }
        }
        break;
    }
    for (int k = 1; k <= kGradeCount; ++k) {
        // Here the search runs the other way, for the chosen label inside the full one: 三年级 is
        // found at k = 3, and "3" is stored.
        if (!label.empty() && GradeLabel(k).find(label) != std::string::npos) {
            WriteGrade(std::to_string(k));
            break;
        }
    }
    // Both redraws read the store, so they must follow WriteGrade.
    SetGrade();
    SetTextBook();
    ShowSelectUnitUI(codes, m_subject);
    // Exactly two codes are stored, so a short list is padded with empty strings. The unit picker
    // was opened before this and never sees the padding. With no code at all two empty strings are
    // stored, and the next click on the subject asks for the editions again.
    while (codes.Count() < 2) {
        codes.AddToTail(std::string());
    }
    WriteGradeCode(codes[0], codes[1]);
    // The lessons show the term of the first code under this key.
    engine::KeyValueStore::getInstance()->setStringForKey(Key(RudaDaZeZevuPage::kGradeNameKey, m_subject), firstName);
}

void MainBoardUI::ShowSelectUnitUI(const CUtlVector<std::string>& codes, int subject) {
    if (SelectUnitUI* picker = SelectUnitUI::CreateUI(this)) {
        addChild(picker);
        picker->Init(codes, subject);
    }
}

// The writers save under m_subject, while the readers below take the subject as an argument and
// can serve all subjects in a loop.
void MainBoardUI::WriteEdition(const std::string& name) {
    engine::KeyValueStore::getInstance()->setStringForKey(Key(RudaDaZeZevuPage::kEditionKey, m_subject), name);
}

void MainBoardUI::WriteGrade(const std::string& number) {
    engine::KeyValueStore::getInstance()->setStringForKey(Key(RudaDaZeZevuPage::kGradeKey, m_subject), number);
}

// Both keys are written each time, so a grade with one code also wipes the second code of the
// grade chosen before.
void MainBoardUI::WriteGradeCode(const std::string& code1, const std::string& code2) {
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    store->setStringForKey(Key(RudaDaZeZevuPage::kGradeCode1Key, m_subject), code1);
    store->setStringForKey(Key(RudaDaZeZevuPage::kGradeCode2Key, m_subject), code2);
}

std::string MainBoardUI::ReadEdition(int subject) { return Stored(Key(RudaDaZeZevuPage::kEditionKey, subject)); }

std::string MainBoardUI::ReadGrade(int subject) { return Stored(Key(RudaDaZeZevuPage::kGradeKey, subject)); }

void MainBoardUI::ReadGradeCode(int subject, std::string& code1, std::string& code2) {
    code1 = Stored(Key(RudaDaZeZevuPage::kGradeCode1Key, subject));
    code2 = Stored(Key(RudaDaZeZevuPage::kGradeCode2Key, subject));
}

// Uses the first list entry as the id of the top player and asks for that player's name. Unknown
// list types and lists with fewer than two entries are ignored.
void MainBoardUI::onRankList(int type, CUtlVector<int>& list, int /*second*/, int count) {
    if (type < kFirstRankList || type > kLastRankList || count < 1 || list.Count() < 2) {
        return;
    }
    auto* text = Find<engine::Node>(m_root, Key("top_rank_txt_", type));
    if (!text) {
        return;
    }
    CUtlVector<int> ids;
    ids.AddToTail(list[0]);
    // The name reply is keyed by player id and does not say which list it was for, so the id is
    // kept on the text node for OnPlayerName to match.
    teaching::SetIntData(text, list[0]);
    CommonCmdUtil::Instance()->SendGetPlayerName(ids, this);
}

void MainBoardUI::onMyRankInfo(int type, int /*rank*/, int value) {
    if (type != kOwnValueList) {
        return;
    }
    if (auto* text = Find<engine::ui::Text>(m_root, "my_rank_value")) {
        text->setString(std::to_string(value));
    }
}

void MainBoardUI::onOtherRankInfo(int, int, int, int) {}

// Goes through all the lists on each reply, because one player may lead several of them. A label
// whose id is not in the reply keeps its text.
void MainBoardUI::OnPlayerName(CUtlMap<int, std::string, unsigned short>& names) {
    for (int type = kFirstRankList; type <= kLastRankList; ++type) {
        auto* text = Find<engine::ui::Text>(m_root, Key("top_rank_txt_", type));
        if (!text) {
            continue;
        }
        const unsigned short at = names.Find(teaching::IntData(text));
        if (names.IsValidIndex(at)) {
            text->setString(names[at]);
        }
    }
}

void MainBoardUI::OnTaskAdded(NiPointer<player::Task>&) {}

void MainBoardUI::OnTaskRemoved(int) {}

// Finished tasks are only noted here; their stars are animated in OnSelectUnitUIClosed.
void MainBoardUI::OnTaskAddToHistory(int id, long) { m_completed.AddToTail(id); }

void MainBoardUI::OnTaskParamChanged(player::Task*) {}

void MainBoardUI::SendPacket(PacketBase&) {}

void MainBoardUI::OnSelectUnitUIClosed() {
    if (m_completed.Count() == 0) {
        return;
    }
    for (int n = 0; n < kSubjects; ++n) {
        engine::Node* node = Find<engine::Node>(m_root, Key("task_state_", n));
        if (!node) {
            continue;
        }
        for (engine::Node* child : node->getChildren()) {
            // Each board gets the full list and picks out its own rows by their tags, so the tasks
            // need not be sorted by subject here.
            if (auto* tasks = dynamic_cast<TaskStateBoard*>(child)) {
                tasks->PlayTaskCompleteAnim(m_completed);
            }
        }
    }
}

// This and the two methods below pass a result on to the board's own delegate; without a delegate
// it is dropped.
void MainBoardUI::SendFinishStudy(int value) {
    if (m_delegate) {
        m_delegate->SendFinishStudy(value);
    }
}

void MainBoardUI::SendGotFullMarks(int value) {
    if (m_delegate) {
        m_delegate->SendGotFullMarks(value);
    }
}

void MainBoardUI::SendBeatMonsterNumber(int kind, int score, int value) {
    if (m_delegate) {
        m_delegate->SendBeatMonsterNumber(kind, score, value);
    }
}
