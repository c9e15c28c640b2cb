#pragma once

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "util/CUtlBuffer.h"
#include "util/CUtlVector.h"

namespace player {

// A pet of the player: its id and six further ints kept as given. Wire form: the seven ints.
class Pet : public NiRefObject {
public:
    static constexpr int kValueCount = 6;
    static constexpr int kWireSize = 4 * (1 + kValueCount);

    Pet();

    virtual void Deserialize(CUtlBuffer& buffer);
    virtual void Serialize(CUtlBuffer& buffer);

    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    int GetValue(int index) const { return m_values[index]; }

private:
    int m_id;
    int m_values[kValueCount];
};

// The player's pets. Wire form: int last pet id, int n, n pets, int trailing value.
class PetManager : public NiRefObject {
public:
    PetManager() : m_trailing(0), m_lastPetId(0) {}

    // A malformed count changes nothing: false.
    virtual bool Deserialize(CUtlBuffer& buffer);
    virtual void Serialize(CUtlBuffer& buffer);
    virtual NiPointer<Pet> AllocatePet();

    // The pet takes the next id and is appended.
    NiPointer<Pet> AddPet(NiPointer<Pet> pet);
    NiPointer<Pet> GetPet(int id) const;
    int GetPetCount() const { return m_pets.Count(); }
    int GetLastPetId() const { return m_lastPetId; }

private:
    CUtlVector<NiPointer<Pet>> m_pets;
    int m_trailing;
    int m_lastPetId;
};

}  // namespace player
