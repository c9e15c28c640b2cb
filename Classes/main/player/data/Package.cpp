/*
 * Holds the inventory as packages of slots and reads and writes its wire form, each level calling
 * the one below: manager, package, item, property text. The virtual AllocatePackage and
 * AllocateItem let a subclass supply its own types while the parsing stays here. Packages and
 * slots are read into local variables and moved into the members after the read succeeds, so a
 * rejected count does not leave a half-replaced list.
 */
#include "player/data/Package.h"

#include <utility>

#include "network/BodyRead.h"
#include "vesk/Vesk.h"
#include "vesk/id_LessFunc.h"

namespace player {

namespace {
// Sorts the properties by name, so EncodeProperties gives the same text for the same properties
// whatever order they were set in.
bool NameLess(const std::string& a, const std::string& b) { return Vesk::id_LessFunc(a, b); }
}  // namespace

Package::Item::Item(int itemId, unsigned int count) : m_itemId(itemId), m_count(count), m_properties(NameLess) {}

Package::Item::~Item() = default;

void Package::Item::Serialize(CUtlBuffer& buffer) {
    buffer.PutInt(m_itemId);
    buffer.PutInt(static_cast<int>(m_count));
    SerializeData(buffer);
}

void Package::Item::Deserialize(CUtlBuffer& buffer) {
    m_itemId = buffer.GetInt();
    m_count = static_cast<unsigned int>(buffer.GetInt());
    DeserializeData(buffer);
}

void Package::Item::SerializeData(CUtlBuffer& buffer) { buffer.PutUTF(EncodeProperties()); }

std::string Package::Item::EncodeProperties() const {
    std::string text;
    for (auto i = m_properties.FirstInorder(); m_properties.IsValidIndex(i); i = m_properties.NextInorder(i)) {
        text += m_properties.Key(i);
        text += ':';
        text += Vesk::MakeNumberString(m_properties.Element(i));
        text += '|';
    }
    return text;
}

void Package::Item::DeserializeData(CUtlBuffer& buffer) {
    // Cleared before the read, so an item that is read again does not keep old properties when the
    // new text is empty or unreadable.
    m_properties.RemoveAll();
    std::string text;
    if (network::ReadUTF(buffer, text, kMaxPropertyText) <= 0) {
        return;
    }
    for (const std::string& part : Vesk::explode("|", text)) {
        if (part.empty()) {
            continue;
        }
        std::vector<std::string> pieces = Vesk::explode(":", part);
        // A part without a colon is skipped and a repeated name keeps its last value: "a:5|b|a:7|"
        // leaves a single property, a with 7.
        if (pieces.size() >= 2) {
            m_properties.InsertOrReplace(pieces[0], Vesk::atoi(pieces[1].c_str()));
        }
    }
}

int Package::Item::GetProperty(const std::string& name) const {
    const auto i = m_properties.Find(name);
    // A stored 0 and a missing property give the same answer; GetProperties can tell them apart.
    return m_properties.IsValidIndex(i) ? m_properties.Element(i) : 0;
}

void Package::Item::SetProperty(const std::string& name, int value) { m_properties.InsertOrReplace(name, value); }

void Package::Item::RemoveKey(const std::string& name) { m_properties.Remove(name); }

Package::Package(int id, int value1) : m_id(id), m_value1(value1), m_value2(0) {}

Package::~Package() = default;

NiPointer<Package::Item> Package::AllocateItem(int itemId, int count) {
    return new Item(itemId, static_cast<unsigned int>(count));
}

// The least number of slots a package has after DeserializeItems; a subclass can override it.
int Package::GetDefaultCount() { return kDefaultCount; }

void Package::Serialize(CUtlBuffer& buffer) {
    buffer.PutInt(m_id);
    buffer.PutInt(m_value1);
    buffer.PutInt(m_value2);
    SerializeItems(buffer);
}

bool Package::Deserialize(CUtlBuffer& buffer) {
    // Kept in locals until the slots have been accepted, so a failure leaves the id and both
    // values as they were.
    const int id = buffer.GetInt();
    const int value1 = buffer.GetInt();
    const int value2 = buffer.GetInt();
    if (!DeserializeItems(buffer)) {
        return false;
    }
    m_id = id;
    m_value1 = value1;
    m_value2 = value2;
    return true;
}

void Package::SerializeItems(CUtlBuffer& buffer) {
    buffer.PutInt(m_slots.Count());
    for (const NiPointer<Item>& item : m_slots) {
        // The first int marks the slot as occupied, and the item then writes its id again. Item 7
        // with count 3 goes out as 7, 7, 3 and its property text. An item whose id is 0 or less is
        // written as an empty slot.
        if (item && item->GetItemId() > 0) {
            buffer.PutInt(item->GetItemId());
            item->Serialize(buffer);
        } else {
            buffer.PutInt(0);
        }
    }
}

bool Package::DeserializeItems(CUtlBuffer& buffer) {
    const int n = buffer.GetInt();
    // Each slot holds at least its presence int.
    if (!network::CountFits(buffer, n, 4)) {
        return false;
    }
    // The row is padded but never cut: 30 slots on the wire give 100, the last 70 of them empty,
    // and 120 give 120.
    const int slots = n > GetDefaultCount() ? n : GetDefaultCount();
    CUtlVector<NiPointer<Item>> read;
    read.EnsureCapacity(slots);
    for (int i = 0; i < slots; ++i) {
        // Every slot needs an empty pointer first, because the loop below assigns by index and
        // passes over the empty ones.
        read.AddToTail(NiPointer<Item>());
    }
    for (int i = 0; i < n; ++i) {
        // Any value but 0 means that an item follows; its id is taken from the item's own record,
        // not from this int.
        if (buffer.GetInt() != 0) {
            NiPointer<Item> item = AllocateItem(0, 0);
            item->Deserialize(buffer);
            read[i] = item;
        }
    }
    m_slots = std::move(read);
    return true;
}

NiPointer<Package::Item> Package::GetItem(int slot) const {
    return m_slots.IsValidIndex(slot) ? m_slots[slot] : NiPointer<Item>();
}

void Package::SetItem(int slot, NiPointer<Item> item) {
    // The row does not grow here; its length is set by DeserializeItems.
    if (m_slots.IsValidIndex(slot)) {
        m_slots[slot] = std::move(item);
    }
}

unsigned int Package::GetItemNum(int itemId) const {
    unsigned int sum = 0;
    // Stacks of the same item add up: counts 3 and 4 in two slots give 7.
    for (const NiPointer<Item>& item : m_slots) {
        if (item && item->GetItemId() == itemId) {
            sum += item->GetCount();
        }
    }
    return sum;
}

std::string Package::EncodeItemList() const {
    std::string text;
    for (const NiPointer<Item>& item : m_slots) {
        if (item) {
            // Items follow each other with no other separator, so the reader has to take the
            // numbers in pairs: item 5 with count 3 and item 9 with count 1 give "5:3:9:1:". Empty
            // slots leave no trace, so slot positions cannot be recovered from the text.
            text += Vesk::MakeNumberString(item->GetItemId()) + ":" +
                    Vesk::MakeNumberString(item->GetCount()) + ":";
        }
    }
    return text;
}

PackageManager::PackageManager() = default;

PackageManager::~PackageManager() = default;

NiPointer<Package> PackageManager::AllocatePackage(int id, int value1) { return new Package(id, value1); }

void PackageManager::Serialize(CUtlBuffer& buffer) {
    buffer.PutInt(m_packages.Count());
    for (const NiPointer<Package>& package : m_packages) {
        package->Serialize(buffer);
    }
}

bool PackageManager::Deserialize(CUtlBuffer& buffer) {
    const int n = buffer.GetInt();
    // Bounds the loop before anything is allocated: 3 packages need at least 48 bytes.
    if (!network::CountFits(buffer, n, Package::kMinWireSize)) {
        return false;
    }
    CUtlVector<NiPointer<Package>> read;
    for (int i = 0; i < n; ++i) {
        NiPointer<Package> package = AllocatePackage(0, 0);
        if (!package->Deserialize(buffer)) {
            // The packages read so far are released with the local list, and m_packages has not
            // been touched yet.
            return false;
        }
        read.AddToTail(package);
    }
    m_packages = std::move(read);
    return true;
}

NiPointer<Package> PackageManager::GetPackage(int id) const {
    // Should two packages share an id, the first in list order is returned; an unknown id gives a
    // null pointer.
    for (const NiPointer<Package>& package : m_packages) {
        if (package->GetId() == id) {
            return package;
        }
    }
    return NiPointer<Package>();
}

unsigned int PackageManager::GetItemNum(int itemId) const {
    unsigned int sum = 0;
    for (const NiPointer<Package>& package : m_packages) {
        sum += package->GetItemNum(itemId);
    }
    return sum;
}

}  // namespace player
