#pragma once

#include <map>
#include <string>
#include <vector>

#include "util/CUtlMap.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Node;
namespace ui {
class ListView;
}
}  // namespace engine

namespace zldbp {

// The modal list of a room's best fifty with medals for the first three, the child's own rank and the
// players' names as they arrive. Engine thread.
class Rank : public SwallowTouchLayerColor {
public:
    static constexpr const char* kFolder = "vevizodizidi/rank";
    static constexpr const char* kNotRanked = "未参与";
    static constexpr int kRowTag = 1;

    class IDelegate {
    public:
        virtual void OnRankUIClosed() = 0;

    protected:
        ~IDelegate() = default;
    };

    struct item_t {
        int userId = 0;
        std::string siteId;
        std::string name;
        int score = 0;
    };

    // Autoreleased; the caller adds it to a node.
    static Rank* create(IDelegate* delegate);

    bool init() override;
    void onEnter() override;
    std::string getDescription() const override { return "Rank"; }

    void onClick(engine::Ref* button);
    void SetTitle(const std::string& title);
    void SetMyRank(int rank);
    void UpdateList(const std::vector<item_t>& items);
    void UpdateSid(const CUtlMap<int, std::string, unsigned short>& sites);
    void UpdateName(const std::map<std::string, std::string>& names);
    // Writes each item's name into the row of the same place.
    void UpdateName();
    // The owner lets go: closing tells nobody.
    void ClearDelegate() { m_delegate = nullptr; }

    const std::vector<item_t>& GetItems() const { return m_items; }

protected:
    explicit Rank(IDelegate* delegate) : m_delegate(delegate) {}

private:
    engine::Node* m_root = nullptr;
    IDelegate* m_delegate;
    std::vector<item_t> m_items;
    bool m_entered = false;
    bool m_closed = false;
};

}  // namespace zldbp
