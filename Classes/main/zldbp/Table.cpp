/*
 * Runs one contest table: seat packets update the seats, the clock and the questions, and the
 * screen is told what to show. The question list arrives as JSON and is kept; later replies name a
 * question by index, and the screen shows it with its answers shuffled. The tapped answer goes
 * back as text, and the verdict leads to the next question at once or after a penalty. The end
 * packet puts a result screen on top, whose button leaves through the same onButtonClick as the
 * dialogs. The screens hold plain pointers to the table, while seats are reference counted.
 */
#include "zldbp/Table.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <new>
#include <utility>

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/LoadingBar.h"
#include "engine/ui/widgets/Text.h"
#include "game/ReleaseAfterPass.h"
#include "network/BodyRead.h"
#include "network/PacketHandler.h"
#include "public/network/packet/PacketBase.h"
#include "strings/JsonDepth.h"
#include "util/AppSettings.h"
#include "util/IconNode.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"
#include "util/SoundNode.h"
#include "util/TimeUtil.h"
#include "vesk/Vesk.h"
#include "zldbp/ContestCodec.h"

namespace zldbp {

namespace {

constexpr int kAvatarTag = 1;
// Lets ShowErrorAnim stop the penalty delay alone, even when it runs on the screen itself beside
// other actions.
constexpr int kErrorActionTag = 0x5E0;
constexpr float kRowX = 118.0f;
constexpr float kUpdateInterval = 0.1f;
constexpr const char* kAnswerButtons[] = {"Button_1", "Button_2", "Button_3", "Button_4"};

// Null for a missing parent, a missing child or a child of another type, so SetText can be called
// without checks while a layout is absent.
engine::ui::Text* FindText(engine::Node* parent, const char* name) {
    return parent ? dynamic_cast<engine::ui::Text*>(parent->getChildByName(name)) : nullptr;
}

void SetText(engine::Node* parent, const char* name, const std::string& text) {
    if (engine::ui::Text* widget = FindText(parent, name)) {
        widget->setString(text);
    }
}

void SetVisible(engine::Node* node, bool on) {
    if (node) {
        node->setVisible(on);
    }
}

engine::Node* LoadLayout(const char* folder, const char* file) {
    // Popped before the result is looked at, so a missing file leaves the search path as it was.
    ResourceUtil::PuseImageSearchPath(folder);
    engine::Node* node = engine::ui::LayoutLoader::createNode(file);
    ResourceUtil::PopImageSearchPath();
    if (!node) {
        Warning("contest: %s/%s is missing\n", folder, file);
    }
    return node;
}

// A picture of the given size in its holder, from a URL or a local file.
void PutPicture(engine::Node* holder, const std::string& picture, int size, const engine::Vec2& at) {
    if (!holder) {
        return;
    }
    // The tag finds the picture put here earlier, so repeated calls, such as a robot's avatar in
    // each table packet, leave one icon in the holder.
    holder->removeChildByTag(kAvatarTag);
    IconNode* icon = IconNode::create();
    icon->setTag(kAvatarTag);
    icon->SetIconSize(size, size);
    icon->setPosition(at);
    holder->addChild(icon);
    // With an empty picture the new icon stays blank, which also clears the old one.
    if (IsPictureUrl(picture)) {
        icon->LoadFromUrl(picture);
    } else if (!picture.empty()) {
        icon->LoadFromLocal(picture);
    }
}

// Every "&nbsp", also one that only forms once another is taken out.
std::string WithoutNbsp(const std::string& text) {
    static const std::string kNbsp = "&nbsp";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out.push_back(c);
        // Testing the tail after each character is enough, because a match can only be completed
        // by the character just added. In "&nb&nbspsp" the inner "&nbsp" goes first and leaves
        // "&nb"; the following "sp" completes another, and the result is empty.
        if (out.size() >= kNbsp.size() && out.compare(out.size() - kNbsp.size(), kNbsp.size(), kNbsp) == 0) {
            out.resize(out.size() - kNbsp.size());
        }
    }
    return out;
}

void PlayEffect(const char* file) {
    // The effects lie in the contest's own resource folder.
    ResourceUtil::PuseImageSearchPath(Table::kSoundFolder);
    SoundConfigUtil::PlayEffect(file, nullptr);
    ResourceUtil::PopImageSearchPath();
}

}  // namespace

// ---- helpers

bool IsPictureUrl(const std::string& text) {
    // A text shorter than the prefix simply compares unequal. The match is case-sensitive and
    // looks at the start only.
    return text.compare(0, 7, "http://") == 0 || text.compare(0, 8, "https://") == 0;
}

std::string RobotIcon(int icon) { return "vevizodizidi/icon/" + std::to_string(icon) + ".png"; }

// Out is emptied first, so false always leaves an empty list. True means the outer shape was
// right; the list can still be empty, since entries without a question string and an answer array
// are passed over.
bool ParseExamList(const std::string& text, std::vector<Table::exam_t>& out) {
    out.clear();
    const std::string clean = WithoutNbsp(text);
    // Checked before parsing because the parser recurses into nested values, and deep nesting
    // would use up the stack.
    if (JsonNestedTooDeeply(clean)) {
        return false;
    }
    rapidjson::Document document;
    document.Parse(clean.c_str(), clean.size());
    if (document.HasParseError() || !document.IsObject()) {
        return false;
    }
    const auto value = document.FindMember("value");
    if (value == document.MemberEnd() || !value->value.IsArray()) {
        return false;
    }
    for (const rapidjson::Value& element : value->value.GetArray()) {
        if (!element.IsObject()) {
            continue;
        }
        const auto question = element.FindMember("Question");
        const auto answers = element.FindMember("AnswerList");
        if (question == element.MemberEnd() || !question->value.IsString() || answers == element.MemberEnd() ||
            !answers->value.IsArray()) {
            continue;
        }
        Table::exam_t exam;
        exam.question.assign(question->value.GetString(), question->value.GetStringLength());
        // Runs on the whole question text, so a picture named a.swf is asked for as a.png.
        Vesk::replace_all_distinct(exam.question, ".swf", ".png");
        // The screen has four answer buttons: the first four answers are used.
        const rapidjson::SizeType count = std::min<rapidjson::SizeType>(answers->value.Size(), 4);
        for (rapidjson::SizeType i = 0; i < count; ++i) {
            const rapidjson::Value& answer = answers->value[i];
            // An answer that is no string leaves its slot empty, and UpdateExam gives empty slots
            // no button.
            if (answer.IsString()) {
                exam.answers[i].assign(answer.GetString(), answer.GetStringLength());
            }
        }
        out.push_back(std::move(exam));
    }
    return true;
}

// Expects fields parted by "|", the first being "1": "1|42|Li" gives id 42, name Li and no avatar.
// The picture is taken from the last field, so fields between name and picture do not matter. On
// false the three outputs are untouched.
bool ReadPlayerInfo(const std::string& reply, std::string& userId, std::string& name, std::string& avatar) {
    const std::vector<std::string> items = Vesk::explode("|", reply);
    if (items.size() < 3 || items[0] != "1") {
        return false;
    }
    userId = items[1];
    name = items[2];
    // Only a picture URL: a server's text is never taken as a local file.
    avatar = items.size() >= 4 && IsPictureUrl(items.back()) ? items.back() : std::string();
    return true;
}

QuestionMedia CutQuestion(const std::string& text) {
    QuestionMedia media;
    const std::size_t p = text.find("http://");
    // An empty url is what tells UpdateExam to show plain text.
    if (p == std::string::npos) {
        media.caption = text;
        return media;
    }
    // The URL runs to the end of the text, so a caption can only stand before it.
    media.url = text.substr(p);
    media.sound = text.find(".mp3") != std::string::npos;
    if (p > 0) {
        // The one character before the URL is its separator; a character of several bytes goes whole.
        std::size_t cut = p - 1;
        // Steps back over UTF-8 continuation bytes, which have the form 10xxxxxx. In "ab" plus a
        // three-byte comma the URL starts at 5; cut goes 4, 3, 2 and the caption is "ab". With a
        // one-byte comma the URL starts at 3 and cut is 2 straight away.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        media.caption = text.substr(0, cut);
    }
    return media;
}

// ---- Seat

Seat::Seat(const std::string& userId, engine::Node* node) : m_userId(userId), m_node(node) {
    // The seat's own reference keeps the row valid for later updates whatever becomes of the
    // screen. A seat made while there is no screen has no row, and the updates below then just
    // store their values.
    if (m_node) {
        m_node->retain();
    }
}

Seat::~Seat() {
    if (m_node) {
        m_node->release();
    }
}

void Seat::Deserialize(const int (&values)[4]) {
    std::copy(std::begin(values), std::end(values), m_values);
    // The second value is the score shown on the row; the others are just stored.
    UpdateScore(m_values[1]);
}

void Seat::UpdateName(const std::string& name) {
    // Kept besides being shown, because OnCmdEndGame reads the name from the seat for the result
    // list.
    m_name = name;
    SetText(m_node, "Text_8", name);
}

void Seat::UpdateAvatar(const std::string& avatar) {
    m_avatar = avatar;
    if (m_node) {
        PutPicture(m_node->getChildByName("Image_2"), avatar, 106, engine::Vec2(53, 53));
    }
}

void Seat::UpdateScore(int score) { SetText(m_node, "Text_2", std::to_string(score)); }

void Seat::UpdateEscape() { SetVisible(m_node ? m_node->getChildByName("Image_8") : nullptr, true); }

void Seat::SetOrder(int order) {
    m_order = order;
    // The row's tag is its place, so that a row can be found by place.
    if (m_node) {
        m_node->setTag(order);
    }
}

// ---- Table

Table::Table(GameState::IDelegate* parent, IMyDelegate* my)
    : GameState(parent), m_updater(new FrameUpdater<Table>()), m_my(my) {}

Table::~Table() {
    // Repeats the letting go of OnShutdown for a table destroyed without it. The updater is cut
    // off before its reference is dropped, so it cannot call a dead table.
    m_updater->Shutdown();
    m_updater->release();
    HttpRequestUtil::Instance()->RemoveCallback(this);
    MessageBoxUtil::RemoveDelegate(this);
}

void Table::OnInit() {
    GameState::OnInit();
    m_packetHandler->AddHandler(opcode::kSeatReply, this);
    m_screen.Show(m_delegate, UI::createScene(this), &UI::ClearState);
}

void Table::OnShutdown() {
    // A dialog still open, a late name reply or tick, and the screen's buttons reach nothing from now on.
    MessageBoxUtil::RemoveDelegate(this);
    m_updater->Shutdown();
    // Goes with the updater's shutdown: while the flag is set, StartUpdater does nothing.
    m_updating = false;
    HttpRequestUtil::Instance()->RemoveCallback(this);
    m_screen.Release();
    GameState::OnShutdown();
}

void Table::OnPacketArrived(PacketBase& packet) {
    if (packet.GetOpcode() != opcode::kSeatReply) {
        return;
    }
    CUtlBuffer& body = packet.GetBody();
    // A case whose body cannot be read breaks out to the shared warning at the end; a handled
    // packet returns. The OnCmd methods give their own warning.
    switch (packet.GetSubCmd()) {
    case sub::kTableState: {
        TableRecord record;
        if (!ReadTableRecord(body, record)) {
            break;
        }
        Deserialize(record);
        StartUpdater();
        // The tip stays while the table waits without a start time, and goes once one is known or
        // the game is running.
        if (GetScreen() && ((m_state == 0 && m_startTime > 0) || m_state == 1)) {
            GetScreen()->HidePreWatingTip();
        }
        return;
    }
    case sub::kGameStart: {
        TableRecord record;
        int endTime = 0;
        if (!ReadGameStart(body, record, endTime)) {
            break;
        }
        // Must come before the lines below: it copies the record's state, which is then set to 1
        // whatever the record said.
        Deserialize(record);
        m_endTime = endTime;
        m_state = 1;
        m_streak = 0;
        StartUpdater();
        // Asks for the first question; the later requests follow from the verdicts in
        // OnCmdPostAnswer.
        SendReqExam();
        if (GetScreen()) {
            GetScreen()->HidePreWatingTip();
            GetScreen()->HideWaitingTime();
        }
        return;
    }
    case sub::kReqExam:
        OnCmdReqExam(body);
        return;
    case sub::kPostAnswer:
        OnCmdPostAnswer(body);
        return;
    case sub::kEndGame:
        OnCmdEndGame(body);
        return;
    case sub::kFullExamList:
        OnCmdGetFullExamList(body);
        return;
    case sub::kTableValues:
        body.GetInt();
        body.GetInt();
        return;
    default:
        return;
    }
    network::WarnMalformed("contest table", packet.GetOpcode(), packet.GetSubCmd());
}

// Merges a record into the seats instead of rebuilding them. New players get a seat and a row,
// known ones get new values, and nobody is removed: a player missing from a running game's record
// stays in the list and is marked. Names come next and places last, since sorting needs the new
// scores.
void Table::Deserialize(const TableRecord& record) {
    m_tableValue = record.tableValue;
    m_state = record.state;
    TimeUtil::SetBenchmarkTime(record.serverTime);
    m_startTime = record.startTime;
    const std::string myId = m_my ? m_my->GetUserId() : std::string();
    std::vector<Seat*> present;
    for (const SeatRecord& entry : record.seats) {
        Seat* seat = GetSeat(entry.userId);
        if (!seat) {
            // Without a screen the seat is made with no row; its name, picture and score are still
            // kept.
            engine::Node* row = GetScreen() ? UI::CreatePlayerNode() : nullptr;
            NiPointer<Seat> made = new Seat(entry.userId, row);
            made->Deserialize(entry.values);
            if (row) {
                // The size before push_back is the new seat's place: with three seats taken, the
                // fourth gets place 3.
                GetScreen()->AddPlayerNode(row, static_cast<int>(m_seats.size()));
            }
            m_seats.push_back(made);
            seat = made;
            if (!myId.empty() && entry.userId == myId) {
                // The player's own name and picture are known locally, so no request is sent for
                // them.
                seat->UpdateName(m_my->GetMyName());
                seat->UpdateAvatar(m_my->GetAvatar());
            } else if (entry.userId.compare("10") > 0) {
                ReqPlayerInfo(seat);
            }
        } else {
            // Name and picture stay as they are; they are asked for once, when the seat is made.
            seat->Deserialize(entry.values);
        }
        // Plain pointers are enough here: m_seats holds a reference to each seat and drops none
        // during this call.
        present.push_back(seat);
    }
    m_secondValue = record.secondValue;
    for (const TailRecord& entry : record.tail) {
        if (!entry.robot) {
            continue;
        }
        // A robot's name goes to its own seat: a tail out of step with the seats renames nobody.
        auto at = std::find_if(present.begin(), present.end(),
                               [&](const Seat* seat) { return seat->GetUserId() == entry.userId; });
        if (at == present.end()) {
            Warning("contest: a robot %s that is not at the table\n", entry.userId.c_str());
            continue;
        }
        (*at)->UpdateName(entry.name);
        (*at)->UpdateAvatar(RobotIcon(entry.icon));
    }
    if (m_state == 0) {
        // Before the game starts, the places follow the order in which the seats were added.
        for (std::size_t i = 0; i < m_seats.size(); ++i) {
            m_seats[i]->SetOrder(static_cast<int>(i));
        }
    } else if (m_state == 1) {
        // Highest first; equal scores keep the order they had.
        std::stable_sort(m_seats.begin(), m_seats.end(), [](const NiPointer<Seat>& a, const NiPointer<Seat>& b) {
            return a->GetScore() > b->GetScore();
        });
        for (std::size_t j = 0; j < m_seats.size(); ++j) {
            Seat* seat = m_seats[j];
            const int place = static_cast<int>(j);
            // Only a row whose place changed is moved. Stopping its earlier move lets the new one
            // start from where the row is now; x is kept, and place 2 ends two row steps below the
            // top.
            if (seat->GetOrder() != place && seat->GetNode()) {
                engine::Node* row = seat->GetNode();
                row->stopAllActions();
                row->runAction(engine::MoveTo::create(kRowMoveSeconds,
                                                      engine::Vec2(row->getPositionX(), kRowTop - kRowStep * place)));
            }
            // Set after the comparison above, which needs the old place to notice a change.
            seat->SetOrder(place);
        }
        for (const NiPointer<Seat>& seat : m_seats) {
            if (std::find(present.begin(), present.end(), static_cast<Seat*>(seat)) == present.end()) {
                seat->UpdateEscape();
            }
        }
        // An empty own id matches no seat, and the score on the screen then stays as it was.
        if (Seat* mine = myId.empty() ? nullptr : GetSeat(myId)) {
            if (GetScreen()) {
                GetScreen()->UpdateScore(mine->GetScore());
            }
        }
    }
}

void Table::StartUpdater() {
    // Table packets keep coming; only the first one after a start or shutdown schedules the
    // updater.
    if (m_updating) {
        return;
    }
    m_updating = true;
    m_updater->SetTarget(this);
    ScheduleFrameUpdater(m_updater, kUpdateInterval);
}

// Recomputes the remaining time from the clock on each tick instead of counting down, so late or
// lost ticks do no harm. With a start time of 100, the waiting display shows 3 at 97 and 0 at 100,
// and is hidden from 101 on. The game clock keeps its last number once the end time has passed.
void Table::Update(float) {
    if (!GetScreen()) {
        return;
    }
    const long now = TimeUtil::GetUnixTime();
    if (m_state == 0) {
        const long remaining = m_startTime - now;
        if (remaining < 0) {
            GetScreen()->HideWaitingTime();
        } else {
            GetScreen()->UpdateWaitingTime(static_cast<int>(remaining));
        }
    } else if (m_state == 1) {
        const long remaining = m_endTime - now;
        if (remaining >= 0) {
            GetScreen()->UpdateGamingTime(static_cast<int>(remaining));
        }
    }
}

void Table::OnCmdReqExam(CUtlBuffer& body) {
    ExamReply reply;
    if (!ReadReqExam(body, reply)) {
        network::WarnMalformed("contest table", opcode::kSeatReply, sub::kReqExam);
        return;
    }
    Log("OnCmdReqExam %d\n", reply.code);
    if (reply.NoQuestions()) {
        // The table is the dialog's delegate, so its one button ends in onButtonClick and can
        // leave the table.
        MessageBoxUtil::PopupDialog("", kNoQuestionsText, "好", nullptr, this);
        return;
    }
    // The index comes from the packet and must fall inside the kept list; with an empty list
    // nothing passes.
    if (!GetScreen() || reply.index < 0 || reply.index >= static_cast<int>(m_questions.size())) {
        return;
    }
    GetScreen()->UpdateExam(m_questions[static_cast<std::size_t>(reply.index)]);
    // The index counts from 0, the display from 1: index 0 of 10 questions reads "1/10".
    GetScreen()->UpdateExamNumber(std::to_string(reply.index + 1) + "/" + std::to_string(m_questions.size()));
    // Undoes the lock that OnOptionClick puts on the buttons, now that there is a new question to
    // answer.
    GetScreen()->EnableOptionButtons(true);
}

void Table::OnCmdPostAnswer(CUtlBuffer& body) {
    // A wrong answer (0) ends the streak and starts the penalty; a right one (1) extends it and
    // moves on.
    int verdict = -1;
    if (!ReadVerdict(body, verdict)) {
        network::WarnMalformed("contest table", opcode::kSeatReply, sub::kPostAnswer);
        return;
    }
    if (verdict == 0) {
        m_streak = 0;
        // The screen asks for the next question when its three seconds are over.
        if (GetScreen()) {
            GetScreen()->ShowErrorAnim(true);
        }
    } else if (verdict == 1) {
        ++m_streak;
        // The streak is counted from the first right answer but shown only from kComboFrom on.
        if (m_streak >= kComboFrom && GetScreen()) {
            GetScreen()->ShowRightAnim(true, m_streak);
        }
        PlayEffect(kRightSound);
        // Sent at once: the combo picture does not hold up the next question.
        SendReqExam();
    }
}

void Table::OnCmdEndGame(CUtlBuffer& body) {
    EndGame end;
    if (!ReadEndGame(body, end)) {
        network::WarnMalformed("contest table", opcode::kSeatReply, sub::kEndGame);
        return;
    }
    std::vector<ResultUI::item_t> items;
    // Names and pictures come from the seats, so an id without a seat gets no line in the result.
    auto add = [&](const std::string& userId, int score) {
        if (Seat* seat = GetSeat(userId)) {
            items.push_back({userId, seat->GetName(), seat->GetAvatar(), score});
        }
    };
    for (const EndRecord& record : end.results) {
        add(record.userId, record.score);
    }
    // Leavers are added after the ranked results and with score 0. Nothing is sorted here: the
    // position in this list becomes the rank on the result screen.
    for (const std::string& userId : end.leavers) {
        add(userId, 0);
    }
    if (!GetScreen()) {
        return;
    }
    ResultUI* result = ResultUI::create(this);
    if (!result) {
        return;
    }
    result->UpdateItemList(items);
    // As a child of the table screen, the result covers it and goes away with it.
    GetScreen()->addChild(result);
}

void Table::OnCmdGetFullExamList(CUtlBuffer& body) {
    std::string text;
    if (!ReadExamListText(body, text)) {
        // Drops an earlier list as well, so that a later index cannot pick a question from it.
        m_questions.clear();
        network::WarnMalformed("contest table", opcode::kSeatReply, sub::kFullExamList);
        return;
    }
    Log("contest: question list of %zu bytes\n", text.size());
    if (!ParseExamList(text, m_questions)) {
        Warning("contest: the question list is no JSON list of questions; the table has none\n");
    }
}

// For the requests that carry no body; the sub-command says it all.
void Table::Send(unsigned subCmd) {
    PacketBase packet(opcode::kSeat, subCmd);
    SendPacket(packet);
}

void Table::SendReqExam() { Send(sub::kReqExam); }

void Table::SendPostAnswer(const std::string& answer) {
    PacketBase packet(opcode::kSeat, sub::kPostAnswer);
    WritePostAnswer(packet, answer);
    SendPacket(packet);
}

void Table::SendExitSeat() { Send(sub::kExitSeat); }

void Table::SendUpdateGameScore(int score) {
    PacketBase packet(opcode::kSeat, sub::kUpdateGameScore);
    WriteUpdateGameScore(packet, score);
    SendPacket(packet);
}

void Table::SendSetSeatReady() { Send(sub::kSetSeatReady); }

// Gives a borrowed pointer, kept valid by the reference in m_seats, or null for an unknown id.
Seat* Table::GetSeat(const std::string& userId) const {
    for (const NiPointer<Seat>& seat : m_seats) {
        if (seat->GetUserId() == userId) {
            return seat;
        }
    }
    return nullptr;
}

void Table::ReqPlayerInfo(Seat* seat) {
    if (!seat) {
        return;
    }
    // The id is escaped so that special characters in it cannot change the request. The reply
    // comes to OnGotData; passing this as the callback is why OnShutdown and the destructor remove
    // it.
    HttpRequestUtil::Instance()->Req(AppSettings::Get(AppSettings::kInterfaceServiceRoot) + kUserInfoPath +
                                         Vesk::UrlEncodeComponent(seat->GetUserId()),
                                     this);
}

void Table::OnGotData(const std::vector<char>* body) {
    const std::string reply = body ? std::string(body->begin(), body->end()) : std::string();
    Log("contest: a player record of %zu bytes\n", reply.size());
    std::string userId;
    std::string name;
    std::string avatar;
    if (!ReadPlayerInfo(reply, userId, name, avatar)) {
        return;
    }
    // Matched by the id inside the reply, so several open requests may be answered in any order. A
    // missing body became an empty text above, which ReadPlayerInfo refuses.
    if (Seat* seat = GetSeat(userId)) {
        seat->UpdateName(name);
        // A record without a picture URL leaves the current picture in place.
        if (!avatar.empty()) {
            seat->UpdateAvatar(avatar);
        }
    }
}

// Nothing to undo: the seat keeps the name and picture it had.
void Table::OnHttpRequestError(int) {}

// Just asks; leaving happens in onButtonClick if the first button is chosen.
void Table::OnExit() { MessageBoxUtil::PopupDialog("", kExitText, "确定", "取消", this); }

void Table::onButtonClick(int index) {
    // Index 0 is the confirming button, and the result screen passes 0 itself. Any other index,
    // such as the cancel button of the exit dialog, stays at the table.
    if (index != 0 || !m_delegate) {
        return;
    }
    // The module lets go of the table in the call below.
    ReleaseAfterPass(NiPointer<Table>(this));
    // Goes out before the change of state, while this table is still the current one.
    SendExitSeat();
    m_delegate->ChangeState("EnterWorld", 0, 0);
}

// ---- table screen

engine::Scene* Table::UI::createScene(Table* table) {
    return SceneHoldingScreen(new (std::nothrow) UI(table), "Table");
}

Table::UI::UI(Table* table) : m_table(table), m_updater(new FrameUpdater<UI>()) {}

Table::UI::~UI() {
    // Cut off first, so that the updater cannot call the screen once its reference is gone.
    m_updater->Shutdown();
    m_updater->release();
}

bool Table::UI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    m_root = LoadLayout(kFolder, "zhili_dati.csb");
    // Without the layout the screen still comes up, empty: Child then gives null, and the methods
    // that use it accept that.
    if (m_root) {
        addChild(m_root);
    }
    // Off from the start: a question may come before the scene has entered.
    ShowErrorAnim(false);
    ShowRightAnim(false);
    EnableOptionButtons(false);
    return true;
}

void Table::UI::onEnter() {
    SwallowTouchLayerColor::onEnter();
    // Keeps a second entry from wiring the buttons again.
    if (m_entered || !m_root) {
        return;
    }
    m_entered = true;
    // Binds a button by name to a member function; a name missing from the layout, or one that is
    // no widget, is skipped.
    auto connect = [this](const char* name, void (UI::*handler)(engine::Ref*)) {
        if (auto* button = dynamic_cast<engine::ui::Widget*>(m_root->getChildByName(name))) {
            button->addClickEventListener([this, handler](engine::Ref* sender) { (this->*handler)(sender); });
        }
    };
    connect("Button_11", &UI::OnExitClick);
    for (const char* name : kAnswerButtons) {
        connect(name, &UI::OnOptionClick);
    }
    connect("Button_12", &UI::OnSoundClick);
}

void Table::UI::onExit() {
    // Stops the penalty delay before the screen goes, so that no next question is asked for from a
    // screen that has been left.
    ShowErrorAnim(false);
    ShowRightAnim(false);
    StopUpdater();
    SwallowTouchLayerColor::onExit();
}

engine::Node* Table::UI::Child(const char* name) const { return m_root ? m_root->getChildByName(name) : nullptr; }

void Table::UI::StopUpdater() { m_updater->Shutdown(); }

engine::Node* Table::UI::CreatePlayerNode() { return LoadLayout(kFolder, "xinxi.csb"); }

void Table::UI::AddPlayerNode(engine::Node* row, int place) {
    engine::Node* panel = Child("Panel_1");
    if (!row || !panel) {
        return;
    }
    // The same formula as the row moves in Table::Deserialize; the two must agree, or rows would
    // jump when they are first sorted. Place 0 is at kRowTop, and each further place is one
    // kRowStep lower.
    row->setPosition(engine::Vec2(kRowX, kRowTop - kRowStep * place));
    row->setTag(place);
    panel->addChild(row);
}

void Table::UI::HideWaitingTime() { SetVisible(Child("FileNode_2"), false); }

void Table::UI::UpdateWaitingTime(int seconds) {
    engine::Node* waiting = Child("FileNode_2");
    SetVisible(waiting, true);
    SetText(waiting, "Text_2", std::to_string(seconds));
}

void Table::UI::UpdateGamingTime(int seconds) { SetText(Child("Image_5"), "Text_3", std::to_string(seconds)); }

void Table::UI::UpdateExamNumber(const std::string& text) { SetText(Child("Image_4"), "Text_2", text); }

void Table::UI::UpdateScore(int score) { SetText(m_root, "Text_1", std::to_string(score)); }

void Table::UI::HidePreWatingTip() { SetVisible(Child("Text_5"), false); }

void Table::UI::EnableOptionButtons(bool on) {
    for (const char* name : kAnswerButtons) {
        if (auto* button = dynamic_cast<engine::ui::Widget*>(Child(name))) {
            button->setEnabled(on);
        }
    }
}

void Table::UI::UpdateExam(const exam_t& exam) {
    engine::Node* soundButton = Child("Button_12");
    engine::Node* picture = Child("Node_1");
    engine::Node* question = Child("Text_4");
    // Text, sound and picture are all cleared before one of them is filled, so nothing of the
    // previous question is left when the kind changes.
    SetVisible(soundButton, false);
    if (soundButton) {
        soundButton->removeChildByTag(kMediaTag);
        SetText(soundButton, "Text_6_0", "");
    }
    if (picture) {
        picture->removeChildByTag(kMediaTag);
        SetText(picture, "Text_6", "");
    }
    SetVisible(question, false);

    const QuestionMedia media = CutQuestion(exam.question);
    if (media.url.empty()) {
        SetVisible(question, true);
        SetText(m_root, "Text_4", media.caption);
    } else if (media.sound) {
        SetVisible(soundButton, true);
        if (soundButton) {
            SoundNode* sound = SoundNode::create();
            // OnSoundClick finds the sound by this tag, and the next question removes it by the
            // same tag.
            sound->setTag(kMediaTag);
            soundButton->addChild(sound);
            sound->LoadFromUrl(media.url);
            SetText(soundButton, "Text_6_0", media.caption);
        }
    } else if (picture) {
        IconNode* icon = IconNode::create();
        icon->setTag(kMediaTag);
        picture->addChild(icon);
        icon->LoadFromUrl(media.url);
        SetText(picture, "Text_6", media.caption);
    }

    // The answers there are, on the buttons in a random order; the buttons left over are hidden.
    std::vector<std::string> pool;
    // Empty slots are left out, so a question with three answers fills three buttons.
    for (const std::string& answer : exam.answers) {
        if (!answer.empty()) {
            pool.push_back(answer);
        }
    }
    for (const char* name : kAnswerButtons) {
        engine::Node* button = Child(name);
        if (!button) {
            continue;
        }
        if (pool.empty()) {
            button->setVisible(false);
            continue;
        }
        button->setVisible(true);
        // Draws without putting back: with three answers the draws are from 0 to 2, 0 to 1, then
        // 0, and the fourth button finds the pool empty. No record of the shuffle is needed,
        // because the tapped answer is sent as its text.
        const int drawn = Vesk::RandomLong(0, static_cast<int>(pool.size()) - 1);
        SetText(button, "Text", pool[static_cast<std::size_t>(drawn)]);
        pool.erase(pool.begin() + drawn);
    }
}

void Table::UI::ShowErrorAnim(bool on) {
    engine::Node* display = Child("FileNode_3");
    // Without its node the penalty still ends: the delay then runs on the screen itself.
    engine::Node* timer = display ? display : this;
    // Comes first for on and off alike, so two penalties never run side by side and an old one
    // cannot end a new one early.
    timer->stopActionByTag(kErrorActionTag);
    if (!on) {
        SetVisible(display, false);
        if (display) {
            display->stopAllActions();
        }
        return;
    }
    SetVisible(display, true);
    engine::Action* wait = engine::Sequence::create(
        {engine::DelayTime::create(kErrorSeconds), engine::CallFunc::create([this] { OnErrorAnimDone(); })});
    wait->setTag(kErrorActionTag);
    timer->runAction(wait);
    m_elapsed = 0.0f;
    // Draws the bar and number at once instead of one tick later; the elapsed time therefore
    // starts at one interval, 0.1.
    Update(kUpdateInterval);
    m_updater->SetTarget(this);
    // The updater only draws the countdown. The end of the penalty comes from the delay action
    // above.
    ScheduleFrameUpdater(m_updater, kUpdateInterval);
    PlayEffect(kErrorSound);
}

void Table::UI::Update(float dt) {
    m_elapsed += dt;
    engine::Node* display = Child("FileNode_3");
    if (!display) {
        return;
    }
    if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(display->getChildByName("LoadingBar_1"))) {
        // Follows the elapsed share of kErrorSeconds, so halfway through the bar is at 50; the cap
        // covers a tick that lands past the end.
        bar->setPercent(std::min(100.0f, m_elapsed / kErrorSeconds * 100.0f));
    }
    // 3, 2, 1: the last tick may land just past the three seconds.
    SetText(display, "Text_5", std::to_string(std::max(1, 3 - static_cast<int>(m_elapsed))));
}

void Table::UI::OnErrorAnimDone() {
    // Drawing stops and the display is hidden before the next question is asked for. If the table
    // has let go, the request is skipped but the display still goes.
    m_updater->Shutdown();
    ShowErrorAnim(false);
    if (m_table) {
        m_table->SendReqExam();
    }
}

void Table::UI::ShowRightAnim(bool on, int streak) {
    engine::Node* display = Child("FileNode_1");
    if (!display) {
        return;
    }
    // Drops the hiding still pending from an earlier streak: when 4 follows 3 quickly, the 4 gets
    // its full kComboSeconds.
    display->stopAllActions();
    display->setVisible(on);
    if (!on) {
        return;
    }
    SetText(display, "Text_1", std::to_string(streak));
    display->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kComboSeconds), engine::CallFunc::create([this] { OnRightAnimDone(); })}));
}

void Table::UI::OnRightAnimDone() { ShowRightAnim(false); }

void Table::UI::OnExitClick(engine::Ref*) {
    if (m_table) {
        m_table->OnExit();
    }
}

void Table::UI::OnOptionClick(engine::Ref* button) {
    auto* node = dynamic_cast<engine::Node*>(button);
    engine::ui::Text* text = FindText(node, "Text");
    if (m_table && text) {
        // The text on the button is the answer sent, so the button's position means nothing to the
        // receiver.
        m_table->SendPostAnswer(text->getString());
    }
    // Locks all answer buttons until OnCmdReqExam brings a question, so a second tap sends no
    // second answer.
    EnableOptionButtons(false);
}

void Table::UI::OnSoundClick(engine::Ref* button) {
    auto* node = dynamic_cast<engine::Node*>(button);
    // Finds nothing when the question has no sound, and the tap is then ignored.
    if (auto* sound = node ? dynamic_cast<SoundNode*>(node->getChildByTag(kMediaTag)) : nullptr) {
        sound->PlaySound();
    }
}

// ---- result screen

Table::ResultUI* Table::ResultUI::create(Table* table) {
    ResultUI* ui = new (std::nothrow) ResultUI(table);
    // Both failures share this path, since deleting null does nothing.
    if (!ui || !ui->init()) {
        delete ui;
        Warning("Table: the result screen could not be made\n");
        return nullptr;
    }
    // The autorelease pool now owns the reference; the caller must add the screen to a node to
    // keep it.
    ui->autorelease();
    return ui;
}

bool Table::ResultUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    m_root = LoadLayout(kFolder, "zhili_jiesuan.csb");
    if (m_root) {
        addChild(m_root);
    }
    return true;
}

void Table::ResultUI::onEnter() {
    SwallowTouchLayerColor::onEnter();
    if (m_entered || !m_root) {
        return;
    }
    m_entered = true;
    if (auto* leave = dynamic_cast<engine::ui::Widget*>(m_root->getChildByName("Button_1"))) {
        leave->addClickEventListener([this](engine::Ref* button) { OnExitClick(button); });
    }
    if (auto* list = dynamic_cast<engine::ui::ListView*>(m_root->getChildByName("ListView_1"))) {
        list->setGravity(engine::ui::ListView::Gravity::TOP);
    }
}

void Table::ResultUI::OnExitClick(engine::Ref* button) {
    // The button is switched off and m_table cleared before the call, so a second tap cannot leave
    // twice. The local copy carries the pointer over, and no member is touched after the call,
    // which may take this screen down.
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(button)) {
        widget->setEnabled(false);
    }
    if (Table* table = m_table) {
        m_table = nullptr;
        table->onButtonClick(0);
    }
}

void Table::ResultUI::UpdateItemList(const std::vector<item_t>& items) {
    auto* list = m_root ? dynamic_cast<engine::ui::ListView*>(m_root->getChildByName("ListView_1")) : nullptr;
    if (!list) {
        return;
    }
    // The index is the rank counted from 0. A row whose layout fails to load is left out, yet the
    // rows after it keep their own numbers.
    for (std::size_t i = 0; i < items.size(); ++i) {
        engine::Node* row = LoadLayout(kFolder, "xinxi2.csb");
        if (!row) {
            continue;
        }
        SetText(row, "Text_3", items[i].name);
        SetText(row, "Text_3_0", std::to_string(items[i].score));
        // Rows 2, 4 and so on show Image_8. The first row shows Image_12 and keeps the layout's
        // own Text_2; from the second on, Text_2 is the place, so index 1 reads "2".
        SetVisible(row->getChildByName("Image_8"), i % 2 == 1);
        SetVisible(row->getChildByName("Image_12"), i == 0);
        if (i > 0) {
            SetText(row, "Text_2", std::to_string(i + 1));
        }
        PutPicture(row->getChildByName("Node_1"), items[i].avatar, 82, engine::Vec2(0, 0));
        // The list takes widgets as items, so the loaded row is wrapped in a layout. Its fixed
        // size of 559 by 91 gives the list the row's height, and (279, 45) is about the middle of
        // it.
        engine::ui::Layout* item = engine::ui::Layout::create();
        item->setContentSize(engine::Size(559, 91));
        row->setPosition(engine::Vec2(279, 45));
        item->addChild(row);
        list->pushBackCustomItem(item);
    }
}

}  // namespace zldbp
