#pragma once

#include <string>

namespace Vesk {

// Key less functions of the app's maps: ascending order.
inline bool id_LessFunc(const int& a, const int& b) {
    return a < b;
}
inline bool id_LessFunc(const unsigned int& a, const unsigned int& b) {
    return a < b;
}
// Byte-wise lexicographic, bytes compared as unsigned values.
inline bool id_LessFunc(const std::string& a, const std::string& b) {
    return a.compare(b) < 0;
}

}  // namespace Vesk
