#pragma once

#include <string>

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "util/CUtlBuffer.h"
#include "util/CUtlMap.h"
#include "util/CUtlVector.h"

namespace player {

// One package of the player's inventory: a row of slots, each empty or holding an item.
class Package : public NiRefObject {
public:
    // An item of a slot: id, count and named integer properties. Wire form: int id, int count, then the
    // properties as one string of at most 256 bytes, "name:value|" per property in name order.
    class Item : public NiRefObject {
    public:
        typedef CUtlMap<std::string, int, unsigned short> Properties;

        static constexpr int kMaxPropertyText = 256;
        // Smallest wire size: id, count and an empty text.
        static constexpr int kMinWireSize = 10;

        Item(int itemId = 0, unsigned int count = 0);
        ~Item() override;

        virtual void Serialize(CUtlBuffer& buffer);
        virtual void Deserialize(CUtlBuffer& buffer);
        virtual void SerializeData(CUtlBuffer& buffer);
        // The property text; one that cannot be read (over 256 bytes) leaves the item with no properties.
        virtual void DeserializeData(CUtlBuffer& buffer);

        int GetItemId() const { return m_itemId; }
        void SetItemId(int itemId) { m_itemId = itemId; }
        unsigned int GetCount() const { return m_count; }
        void SetCount(unsigned int count) { m_count = count; }
        const Properties& GetProperties() const { return m_properties; }
        // The property's value, 0 when it has none.
        int GetProperty(const std::string& name) const;
        void SetProperty(const std::string& name, int value);
        void RemoveKey(const std::string& name);
        std::string EncodeProperties() const;

    private:
        int m_itemId;
        unsigned int m_count;
        Properties m_properties;
    };

    static constexpr int kDefaultCount = 100;
    // Smallest wire size: id, two ints and the slot count.
    static constexpr int kMinWireSize = 16;

    explicit Package(int id = 0, int value1 = 0);
    ~Package() override;

    virtual void SerializeItems(CUtlBuffer& buffer);
    // False, with the slots unchanged, when the slot count is malformed.
    virtual bool DeserializeItems(CUtlBuffer& buffer);
    virtual NiPointer<Item> AllocateItem(int itemId, int count);
    virtual int GetDefaultCount();

    void Serialize(CUtlBuffer& buffer);
    bool Deserialize(CUtlBuffer& buffer);

    // None for an empty slot or an index outside the slots.
    NiPointer<Item> GetItem(int slot) const;
    // An index outside the slots changes nothing.
    void SetItem(int slot, NiPointer<Item> item);
    // The sum of the counts of every item with that id.
    unsigned int GetItemNum(int itemId) const;
    // "id:count:" per non-empty slot.
    std::string EncodeItemList() const;

    int GetId() const { return m_id; }
    int GetSlotCount() const { return m_slots.Count(); }
    int GetValue1() const { return m_value1; }
    int GetValue2() const { return m_value2; }

private:
    CUtlVector<NiPointer<Item>> m_slots;
    int m_id;
    int m_value1;
    int m_value2;
};

// Every package of the player, in list order.
class PackageManager : public NiRefObject {
public:
    PackageManager();
    ~PackageManager() override;

    virtual void Serialize(CUtlBuffer& buffer);
    // Replaces every package; false, with the packages unchanged, when the body is malformed.
    virtual bool Deserialize(CUtlBuffer& buffer);
    virtual NiPointer<Package> AllocatePackage(int id, int value1);

    NiPointer<Package> GetPackage(int id) const;
    unsigned int GetItemNum(int itemId) const;
    int GetPackageCount() const { return m_packages.Count(); }
    NiPointer<Package> GetPackageAt(int index) const { return m_packages[index]; }

private:
    CUtlVector<NiPointer<Package>> m_packages;
};

}  // namespace player
