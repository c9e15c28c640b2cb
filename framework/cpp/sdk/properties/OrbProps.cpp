#include "properties/OrbProps.h"

#include <algorithm>

#include "base/Spew.h"

namespace Vesk {

std::vector<std::string> OrbProps::LoadOrder(const std::string& fileName) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= fileName.size()) {
        size_t slash = fileName.find('/', start);
        size_t end = slash == std::string::npos ? fileName.size() : slash;
        if (end > start) {
            parts.push_back(fileName.substr(start, end - start));
        }
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    std::vector<std::string> order;
    std::string folder;
    for (const std::string& part : parts) {
        folder += "/" + part;
        order.push_back(folder + "/def.properties");
    }
    if (std::find(order.begin(), order.end(), fileName) == order.end()) {
        order.push_back(fileName);
    }
    return order;
}

OrbProps::OrbProps(const char* pFileName) {
    if (!pFileName || !*pFileName) {
        Log("OrbProps: WARNING! passed in filename null or empty! No properties loaded\n");
        return;
    }
    m_spProperties = new Properties;
    // Later files win; files that do not exist are skipped.
    for (const std::string& file : LoadOrder(pFileName)) {
        m_spProperties->Load(file.c_str());
    }
}

OrbProps::~OrbProps() {}

}  // namespace Vesk
