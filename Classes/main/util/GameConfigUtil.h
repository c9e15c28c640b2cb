#pragma once

#include <string>

#include "base/NiPointer.h"
#include "util/CUtlVector.h"

namespace tinyxml2 {
class XMLElement;
}

// The game data tables of the local configuration file "gameconfig.xml": under the root, one element per
// table; a table's first child element holds its rows. The file is read at the first lookup and kept for the
// life of the process; each table gets its index at its first lookup. Lookups give the row element itself,
// from which callers read further attributes. Engine thread.
class GameConfigUtil {
public:
    // One room of the contest lobby.
    class GameLobbyRoomInfo : public NiRefObject {
    public:
        int m_id = 0;
        int m_grade = 0;
        int m_subject = 0;
        int m_rankType = 0;
        std::string m_name;
        std::string m_catalog;
    };
    typedef CUtlVector<NiPointer<GameLobbyRoomInfo>> GameLobbyRoomInfoList;

    // Reads and parses the file and fills the table map; on a parse error the map stays empty, so the next
    // lookup tries again.
    static void Init();
    // A table's row container, or null.
    static const tinyxml2::XMLElement* GetElementRoot(const std::string& name);

    static const tinyxml2::XMLElement* GetItemByIid(int iid);
    static const tinyxml2::XMLElement* GetSceneBySid(int sid);
    static const tinyxml2::XMLElement* GetExamineBase(int sn);
    static const tinyxml2::XMLElement* GetMagicCubeSceneBase(int sid);
    static const tinyxml2::XMLElement* GetTitleBase(int id);
    static const tinyxml2::XMLElement* GetTaskBase(int tid);
    static const tinyxml2::XMLElement* GetFightMonsterBase(int id);
    static const tinyxml2::XMLElement* GetSystemNoticeBase(int sn);
    static const tinyxml2::XMLElement* GetAchievementBase(int sn);

    // Attributes of a row; empty or 0 when the row or the attribute is missing.
    static std::string GetItemName(int iid);
    static int GetSceneType(int sid);
    static std::string GetSceneFileName(int sid);
    static std::string GetSceneName(int sid);
    static std::string GetServerName(int id);
    static std::string GetTaskName(int tid);
    static int GetTaskType(int tid);
    static int GetTaskSubType(int tid);
    static std::string GetTaskNote(int tid);
    static std::string GetSystemNoticeContent(int sn);
    static std::string GetAchievementName(int sn);

    // The "value" of the free setting "key"; empty when it is not listed.
    static std::string GetMobileConfigValue(const std::string& key);

    // Lobby rooms, in file order. The list forms append to out.
    static void GetGameLobbyRoomInfoListByGradeAndSubject(int grade, int subject, GameLobbyRoomInfoList& out);
    static void GetGameLobbyRoomInfoListByRankType(int rankType, GameLobbyRoomInfoList& out);
    static NiPointer<GameLobbyRoomInfo> GetGameLobbyRoomInfoByRankType(int rankType);
    static NiPointer<GameLobbyRoomInfo> GetGameLobbyRoomInfoById(int id);

    // Tests: forgets the document and every index, so that the next lookup reads the file again.
    static void Clear();

private:
    static void InitItem();
    static void InitScene();
    static void InitExamineBase();
    static void InitMagicCubeSceneBase();
    static void InitServerName();
    static void InitTitleBase();
    static void InitTaskBase();
    static void InitFightMonsterBase();
    static void InitSystemNoticeBase();
    static void InitAchievementBase();
    static void InitMobileConfigBase();
    static void InitGameLobbyRoomBase();
};
