#pragma once

#include <string>
#include <vector>

#include "base/NiPointer.h"
#include "properties/Properties.h"

namespace Vesk {

// A properties file loaded over the "def.properties" defaults of every folder level above it.
class OrbProps {
public:
    explicit OrbProps(const char* pFileName);
    virtual ~OrbProps();

    // The loaded set; null when the name was empty.
    const NiPointer<Properties>& GetProperties() const { return m_spProperties; }

    // The files in loading order: "/p1/def.properties", "/p1/p2/def.properties", ... for every part of the
    // name (the name itself included), then the name unless it equals one of them.
    static std::vector<std::string> LoadOrder(const std::string& fileName);

private:
    NiPointer<Properties> m_spProperties;
};

}  // namespace Vesk
