#include "util/GameConfigUtil.h"

#include <map>

#include <tinyxml2.h>

#include "base/Spew.h"
#include "engine/platform/FileUtils.h"
#include "util/CUtlMap.h"
#include "vesk/Vesk.h"
#include "vesk/id_LessFunc.h"

using tinyxml2::XMLElement;

namespace {

const char* const kConfigFile = "gameconfig.xml";

typedef CUtlMap<int, const XMLElement*, unsigned short> RowIndex;

// One keyed table: its element name, the attribute that keys it, and its index.
struct KeyedTable {
    const char* table;
    const char* key;
    RowIndex index;
};

enum TableId {
    TABLE_ITEM,
    TABLE_SCENE,
    TABLE_EXAMINE,
    TABLE_MAGIC_CUBE_SCENE,
    TABLE_SERVER_NAME,
    TABLE_TITLE,
    TABLE_TASK,
    TABLE_FIGHT_MONSTER,
    TABLE_SYSTEM_NOTICE,
    TABLE_ACHIEVEMENT,
    TABLE_COUNT
};

struct State {
    tinyxml2::XMLDocument document{true, tinyxml2::PRESERVE_WHITESPACE};
    std::map<std::string, const XMLElement*> tables;
    KeyedTable keyed[TABLE_COUNT] = {
        {"item", "iid", RowIndex(Vesk::id_LessFunc)},
        {"scene", "mid", RowIndex(Vesk::id_LessFunc)},
        {"examineBase", "sn", RowIndex(Vesk::id_LessFunc)},
        {"MagicCubeSceneBase", "sid", RowIndex(Vesk::id_LessFunc)},
        {"serverName", "id", RowIndex(Vesk::id_LessFunc)},
        {"titleBase", "id", RowIndex(Vesk::id_LessFunc)},
        {"taskBase", "tid", RowIndex(Vesk::id_LessFunc)},
        {"FightMonsterBase", "id", RowIndex(Vesk::id_LessFunc)},
        {"systemNoticeBase", "sn", RowIndex(Vesk::id_LessFunc)},
        {"achievementBase", "sn", RowIndex(Vesk::id_LessFunc)},
    };
    CUtlMap<std::string, std::string, unsigned short> mobileConfig{Vesk::id_LessFunc};
    GameConfigUtil::GameLobbyRoomInfoList lobbyRooms;
};

State& S() {
    static State* state = new State();  // lives for the whole process, as the document's users expect
    return *state;
}

// Every row of the table with a non-zero key; items are keyed by every row that has "iid", 0 included.
void BuildIndex(TableId id) {
    KeyedTable& table = S().keyed[id];
    const XMLElement* rows = GameConfigUtil::GetElementRoot(table.table);
    if (!rows) {
        return;
    }
    for (const XMLElement* row = rows->FirstChildElement(); row; row = row->NextSiblingElement()) {
        if (id == TABLE_ITEM) {
            const char* iid = row->Attribute(table.key);
            if (iid) {
                table.index.Insert(Vesk::atoi(iid), row);
            }
        } else {
            int key = row->IntAttribute(table.key, 0);
            if (key != 0) {
                table.index.Insert(key, row);
            }
        }
    }
}

const XMLElement* Lookup(TableId id, int key, void (*init)()) {
    RowIndex& index = S().keyed[id].index;
    if (index.Count() == 0) {
        init();
    }
    unsigned short at = index.Find(key);
    return index.IsValidIndex(at) ? index.Element(at) : nullptr;
}

std::string TextOf(const XMLElement* row, const char* attribute) {
    const char* text = row ? row->Attribute(attribute) : nullptr;
    return text ? std::string(text) : std::string();
}

int IntOf(const XMLElement* row, const char* attribute) { return row ? row->IntAttribute(attribute, 0) : 0; }

}  // namespace

void GameConfigUtil::Init() {
    // The indexes of an earlier load point into the document that is parsed again.
    Clear();
    State& s = S();
    std::string text;
    std::string path = engine::FileUtils::getInstance()->fullPathForFilename(kConfigFile);
    if (!path.empty()) {
        engine::FileUtils::getInstance()->getContents(path, &text);
    }
    tinyxml2::XMLError error = s.document.Parse(text.data(), text.size());
    if (error != tinyxml2::XML_SUCCESS || !s.document.RootElement()) {
        Warning("could not load xml file %d\n", static_cast<int>(error));
        return;
    }
    for (const XMLElement* table = s.document.RootElement()->FirstChildElement(); table;
         table = table->NextSiblingElement()) {
        s.tables[table->Name()] = table->FirstChildElement();
    }
}

const XMLElement* GameConfigUtil::GetElementRoot(const std::string& name) {
    if (S().tables.empty()) {
        Init();
    }
    auto found = S().tables.find(name);
    return found != S().tables.end() ? found->second : nullptr;
}

void GameConfigUtil::InitItem() { BuildIndex(TABLE_ITEM); }
void GameConfigUtil::InitScene() { BuildIndex(TABLE_SCENE); }
void GameConfigUtil::InitExamineBase() { BuildIndex(TABLE_EXAMINE); }
void GameConfigUtil::InitMagicCubeSceneBase() { BuildIndex(TABLE_MAGIC_CUBE_SCENE); }
void GameConfigUtil::InitServerName() { BuildIndex(TABLE_SERVER_NAME); }
void GameConfigUtil::InitTitleBase() { BuildIndex(TABLE_TITLE); }
void GameConfigUtil::InitTaskBase() { BuildIndex(TABLE_TASK); }
void GameConfigUtil::InitFightMonsterBase() { BuildIndex(TABLE_FIGHT_MONSTER); }
void GameConfigUtil::InitSystemNoticeBase() { BuildIndex(TABLE_SYSTEM_NOTICE); }
void GameConfigUtil::InitAchievementBase() { BuildIndex(TABLE_ACHIEVEMENT); }

const XMLElement* GameConfigUtil::GetItemByIid(int iid) { return Lookup(TABLE_ITEM, iid, InitItem); }
const XMLElement* GameConfigUtil::GetSceneBySid(int sid) { return Lookup(TABLE_SCENE, sid, InitScene); }
const XMLElement* GameConfigUtil::GetExamineBase(int sn) { return Lookup(TABLE_EXAMINE, sn, InitExamineBase); }
const XMLElement* GameConfigUtil::GetMagicCubeSceneBase(int sid) {
    return Lookup(TABLE_MAGIC_CUBE_SCENE, sid, InitMagicCubeSceneBase);
}
const XMLElement* GameConfigUtil::GetTitleBase(int id) { return Lookup(TABLE_TITLE, id, InitTitleBase); }
const XMLElement* GameConfigUtil::GetTaskBase(int tid) { return Lookup(TABLE_TASK, tid, InitTaskBase); }
const XMLElement* GameConfigUtil::GetFightMonsterBase(int id) {
    return Lookup(TABLE_FIGHT_MONSTER, id, InitFightMonsterBase);
}
const XMLElement* GameConfigUtil::GetSystemNoticeBase(int sn) {
    return Lookup(TABLE_SYSTEM_NOTICE, sn, InitSystemNoticeBase);
}
const XMLElement* GameConfigUtil::GetAchievementBase(int sn) {
    return Lookup(TABLE_ACHIEVEMENT, sn, InitAchievementBase);
}

std::string GameConfigUtil::GetItemName(int iid) { return TextOf(GetItemByIid(iid), "name"); }
int GameConfigUtil::GetSceneType(int sid) {
    const XMLElement* row = GetSceneBySid(sid);
    return Vesk::atoi(row ? row->Attribute("type") : nullptr);
}
std::string GameConfigUtil::GetSceneFileName(int sid) { return TextOf(GetSceneBySid(sid), "bg"); }
std::string GameConfigUtil::GetSceneName(int sid) { return TextOf(GetSceneBySid(sid), "name"); }
std::string GameConfigUtil::GetServerName(int id) {
    return TextOf(Lookup(TABLE_SERVER_NAME, id, InitServerName), "name");
}
std::string GameConfigUtil::GetTaskName(int tid) { return TextOf(GetTaskBase(tid), "name"); }
int GameConfigUtil::GetTaskType(int tid) { return IntOf(GetTaskBase(tid), "type"); }
int GameConfigUtil::GetTaskSubType(int tid) { return IntOf(GetTaskBase(tid), "sub_type"); }
std::string GameConfigUtil::GetTaskNote(int tid) { return TextOf(GetTaskBase(tid), "note"); }
std::string GameConfigUtil::GetSystemNoticeContent(int sn) { return TextOf(GetSystemNoticeBase(sn), "content"); }
std::string GameConfigUtil::GetAchievementName(int sn) { return TextOf(GetAchievementBase(sn), "name"); }

void GameConfigUtil::InitMobileConfigBase() {
    const XMLElement* rows = GetElementRoot("MobileConfigBase");
    if (!rows) {
        return;
    }
    for (const XMLElement* row = rows->FirstChildElement(); row; row = row->NextSiblingElement()) {
        std::string key = TextOf(row, "key");
        if (!key.empty()) {
            S().mobileConfig.Insert(key, TextOf(row, "value"));
        }
    }
}

std::string GameConfigUtil::GetMobileConfigValue(const std::string& key) {
    auto& settings = S().mobileConfig;
    if (settings.Count() == 0) {
        InitMobileConfigBase();
    }
    unsigned short at = settings.Find(key);
    return settings.IsValidIndex(at) ? settings.Element(at) : std::string();
}

void GameConfigUtil::InitGameLobbyRoomBase() {
    const XMLElement* rows = GetElementRoot("GameLobbyGameRoomBase");
    if (!rows) {
        return;
    }
    for (const XMLElement* row = rows->FirstChildElement(); row; row = row->NextSiblingElement()) {
        NiPointer<GameLobbyRoomInfo> room = new GameLobbyRoomInfo();
        room->m_id = row->IntAttribute("id", 0);
        room->m_grade = row->IntAttribute("grade", 0);
        room->m_subject = row->IntAttribute("subject", 0);
        room->m_rankType = row->IntAttribute("rank", 0);
        room->m_name = TextOf(row, "name");
        room->m_catalog = TextOf(row, "catalog");
        S().lobbyRooms.AddToTail(room);
    }
}

namespace {

const GameConfigUtil::GameLobbyRoomInfoList& LobbyRooms(void (*init)()) {
    if (S().lobbyRooms.Count() == 0) {
        init();
    }
    return S().lobbyRooms;
}

}  // namespace

void GameConfigUtil::GetGameLobbyRoomInfoListByGradeAndSubject(int grade, int subject, GameLobbyRoomInfoList& out) {
    for (const NiPointer<GameLobbyRoomInfo>& room : LobbyRooms(InitGameLobbyRoomBase)) {
        if (room->m_grade == grade && room->m_subject == subject) {
            out.AddToTail(room);
        }
    }
}

void GameConfigUtil::GetGameLobbyRoomInfoListByRankType(int rankType, GameLobbyRoomInfoList& out) {
    for (const NiPointer<GameLobbyRoomInfo>& room : LobbyRooms(InitGameLobbyRoomBase)) {
        if (room->m_rankType == rankType) {
            out.AddToTail(room);
        }
    }
}

NiPointer<GameConfigUtil::GameLobbyRoomInfo> GameConfigUtil::GetGameLobbyRoomInfoByRankType(int rankType) {
    for (const NiPointer<GameLobbyRoomInfo>& room : LobbyRooms(InitGameLobbyRoomBase)) {
        if (room->m_rankType == rankType) {
            return room;
        }
    }
    return nullptr;
}

NiPointer<GameConfigUtil::GameLobbyRoomInfo> GameConfigUtil::GetGameLobbyRoomInfoById(int id) {
    for (const NiPointer<GameLobbyRoomInfo>& room : LobbyRooms(InitGameLobbyRoomBase)) {
        if (room->m_id == id) {
            return room;
        }
    }
    return nullptr;
}

void GameConfigUtil::Clear() {
    State& s = S();
    for (KeyedTable& table : s.keyed) {
        table.index.RemoveAll();
    }
    s.mobileConfig.RemoveAll();
    s.lobbyRooms.RemoveAll();
    s.tables.clear();
    s.document.Clear();
}
