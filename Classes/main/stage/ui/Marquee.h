#pragma once

#include <string>

#include "util/CUtlMap.h"
#include "util/CUtlVector.h"
#include "util/CommonCmdUtil.h"

namespace engine {
class Label;
}

// The ticker of system notices: numbered templates of the local configuration, queued and run one after the
// other across the middle of the screen, right to left in 5 s. A player shows as "[id]" until the server
// has named it. Process-wide, engine thread.
class Marquee : public CommonCmdUtil::IPlayerInfoCallback {
public:
    struct marquee_t {
        int sn = 0;
        // One value per "{" of the template, in order.
        CUtlVector<int> params;
    };

    static constexpr float kRunSeconds = 5.0f;
    static constexpr int kLabelZOrder = 100;
    static constexpr float kFontSize = 40.0f;

    static Marquee* Instance();

    void AddMarquee(int sn, const CUtlVector<int>& params);
    void MoveEnd();
    void AddMsg(const marquee_t& notice);
    std::string GetMaquee(const marquee_t& notice);

    // Each replaces the three characters at pos and returns the length of what it put there.
    std::string::size_type ReplacePlayer(std::string& text, std::string::size_type pos, int playerId);
    std::string::size_type ReplaceNum(std::string& text, std::string::size_type pos, int value);
    std::string::size_type ReplaceScene(std::string& text, std::string::size_type pos, int sceneId);
    std::string::size_type ReplaceAchievement(std::string& text, std::string::size_type pos, int sn);

    void OnPlayerInfoMap(CUtlMap<int, CommonCmdUtil::PlayerInfo, unsigned short>& players) override;

    engine::Label* GetLabel() const { return m_label; }
    int GetQueuedCount() const { return m_queue.Count(); }
    const CUtlVector<int>& GetPendingPlayers() const { return m_pendingPlayers; }

    // Back to a new process's marquee (tests): no label, queue, names or pending players.
    void Reset();

private:
    Marquee();
    ~Marquee() = delete;

    // The label, made again when it is not in the running scene (a scene change took it away).
    void EnsureLabel();
    bool LabelInRunningScene() const;
    void DropLabel();

    CUtlVector<marquee_t> m_queue;
    engine::Label* m_label;  // retained
    CUtlMap<int, std::string, unsigned short> m_names;
    CUtlVector<int> m_pendingPlayers;
};
