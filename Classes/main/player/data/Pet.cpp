/*
 * Reads, writes and hands out the player's pets, which stay in the order they were added. A load
 * fills a separate list and moves it in only after the count has passed its check, and the last id
 * travels with the list so that new pets number on from it.
 */
#include "player/data/Pet.h"

#include <utility>

#include "network/BodyRead.h"

namespace player {

Pet::Pet() : m_id(0), m_values{} {}

void Pet::Deserialize(CUtlBuffer& buffer) {
    m_id = buffer.GetInt();
    for (int& value : m_values) {
        value = buffer.GetInt();
    }
}

void Pet::Serialize(CUtlBuffer& buffer) {
    buffer.PutInt(m_id);
    for (int value : m_values) {
        buffer.PutInt(value);
    }
}

NiPointer<Pet> PetManager::AllocatePet() { return new Pet(); }

NiPointer<Pet> PetManager::AddPet(NiPointer<Pet> pet) {
    if (!pet) {
        return pet;
    }
    // The counter moves first: after a last id of 7 the pet becomes 8, whatever id it carried
    // before.
    pet->SetId(++m_lastPetId);
    m_pets.AddToTail(pet);
    return pet;
}

NiPointer<Pet> PetManager::GetPet(int id) const {
    for (const NiPointer<Pet>& pet : m_pets) {
        if (pet->GetId() == id) {
            return pet;
        }
    }
    return NiPointer<Pet>();
}

bool PetManager::Deserialize(CUtlBuffer& buffer) {
    const int lastPetId = buffer.GetInt();
    const int n = buffer.GetInt();
    // A pet takes 4 * (1 + 6) = 28 bytes; this test has to come before the loop, which trusts n.
    if (!network::CountFits(buffer, n, Pet::kWireSize)) {
        return false;
    }
    CUtlVector<NiPointer<Pet>> read;
    for (int i = 0; i < n; ++i) {
        NiPointer<Pet> pet = AllocatePet();
        pet->Deserialize(buffer);
        read.AddToTail(pet);
    }
    m_pets = std::move(read);
    m_lastPetId = lastPetId;
    m_trailing = buffer.GetInt();
    return true;
}

void PetManager::Serialize(CUtlBuffer& buffer) {
    buffer.PutInt(m_lastPetId);
    buffer.PutInt(m_pets.Count());
    for (const NiPointer<Pet>& pet : m_pets) {
        pet->Serialize(buffer);
    }
    buffer.PutInt(m_trailing);
}

}  // namespace player
