#pragma once

#include <string>

#include "engine/base/Value.h"

namespace engine {

// The text form of value-map files and of the key-value store:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <valuemap>
//     <string key="name">Li Lei</string>
//     <integer key="grade">3</integer>
//     <float key="volume">0.9</float>
//     <double key="fable_total_7">1234.5</double>
//     <bool key="autoauthen">true</bool>
//     <null key="unset"/>
//     <array key="list"><integer>1</integer><string>x</string></array>
//     <map key="sub"><string key="a">b</string></map>
//   </valuemap>
//
// Keys and strings are kept byte for byte: one that is not valid UTF-8 or holds a control character is written
// as base64 instead (`key64="..."` for a key, `encoding="base64"` on a string element). Entries are written in
// key order. Reading skips unknown elements; nesting deeper than 64 levels is refused.
std::string valueMapToXml(const ValueMap& map);
// False (and an empty map) for text that is not such a document; empty text is an empty map.
bool valueMapFromXml(const std::string& text, ValueMap* map);

}  // namespace engine
