/*
 * Turns a value map into XML text and back. Writing walks the map recursively, one element per
 * value, with the type as the element name and the key as an attribute; text that XML might not
 * carry unchanged goes as base64. Reading walks the elements the same way and sorts problems into
 * two kinds: a value it cannot understand is dropped alone, while a broken key or too deep nesting
 * rejects the whole document. The caller's map receives the result only after everything was read.
 */
#include "engine/platform/ValueMapXml.h"

#include <openssl/evp.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace engine {

namespace {

// Bounds the recursion while reading. The root map is depth 0 and each nested array or map adds
// one, so 64 levels below the root are read and a 65th fails the document.
constexpr int kMaxDepth = 64;

// Valid UTF-8 (shortest forms, no surrogates) without control characters: safe to keep as XML text.
bool isPlainText(const std::string& s) {
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            // Tabs and line breaks count as control characters too, so text holding them is
            // written as base64 and escapes XML's line-end normalisation.
            if (c < 0x20 || c == 0x7f) return false;
            ++i;
            continue;
        }
        std::size_t extra;
        std::uint32_t min;
        // 0xc0 and 0xc1 are left out because they could only start an overlong form of an ASCII
        // character.
        if (c >= 0xc2 && c <= 0xdf) {
            extra = 1;
            min = 0x80;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2;
            min = 0x800;
        } else if (c >= 0xf0 && c <= 0xf4) {
            extra = 3;
            min = 0x10000;
        } else {
            return false;
        }
        // The sequence is cut off by the end of the string; checking here keeps the loop below
        // inside it.
        if (n - i <= extra) return false;
        // Keeps the payload bits of the lead byte: 0x1f, 0x0f or 0x07 for one, two or three
        // further bytes. The pair c3 a9 gives 3, then (3 << 6) | 0x29 = 0xe9.
        std::uint32_t cp = c & (0x3fu >> extra);
        for (std::size_t k = 1; k <= extra; ++k) {
            unsigned char b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3fu);
        }
        // min catches overlong forms that the lead byte alone does not show: e0 80 80 decodes to
        // 0, below 0x800.
        if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += extra + 1;
    }
    return true;
}

std::string toBase64(const std::string& bytes) {
    // Four characters for each started group of three bytes, plus the terminator the encoder
    // writes: 5 bytes need 9. The returned count leaves the terminator out.
    std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
    int n = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()));
    return std::string(reinterpret_cast<char*>(out.data()), static_cast<std::size_t>(n));
}

// Null or empty text decodes to no bytes and succeeds; on failure *bytes is left as it was.
bool fromBase64(const char* text, std::string* bytes) {
    std::string in = text ? text : "";
    if (in.size() % 4 != 0) return false;
    if (in.empty()) {
        bytes->clear();
        return true;
    }
    std::vector<unsigned char> out(in.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
    if (n < 0) return false;
    std::size_t len = static_cast<std::size_t>(n);
    // "QQ==" decodes to a count of 3, and its two padding signs bring that down to the one real
    // byte.
    if (in[in.size() - 1] == '=') --len;  // the decoder counts padding as bytes
    if (in[in.size() - 2] == '=') --len;
    bytes->assign(reinterpret_cast<char*>(out.data()), len);
    return true;
}

void writeValue(tinyxml2::XMLDocument& doc, tinyxml2::XMLElement* parent, const std::string* key, const Value& value);

void writeMap(tinyxml2::XMLDocument& doc, tinyxml2::XMLElement* parent, const ValueMap& map) {
    std::vector<const ValueMap::value_type*> entries;
    for (const auto& entry : map) entries.push_back(&entry);
    // Sorted by key so that equal maps give the same text whatever order the container iterates
    // in. Pointers are sorted, which spares copying the values.
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    for (const auto* entry : entries) writeValue(doc, parent, &entry->first, entry->second);
}

// A null key marks an array item, which is known by its position alone. Arrays recurse here
// directly and maps through writeMap.
void writeValue(tinyxml2::XMLDocument& doc, tinyxml2::XMLElement* parent, const std::string* key, const Value& value) {
    const char* tag = "null";
    switch (value.getType()) {
        case Value::Type::NONE: tag = "null"; break;
        case Value::Type::BOOLEAN: tag = "bool"; break;
        case Value::Type::INTEGER: tag = "integer"; break;
        case Value::Type::FLOAT: tag = "float"; break;
        case Value::Type::DOUBLE: tag = "double"; break;
        case Value::Type::STRING: tag = "string"; break;
        case Value::Type::VECTOR: tag = "array"; break;
        case Value::Type::MAP: tag = "map"; break;
    }
    tinyxml2::XMLElement* element = doc.NewElement(tag);
    if (key) {
        // The attribute name tells readMap which form the key has, so a plain key that happens to
        // look like base64 is not decoded.
        if (isPlainText(*key)) {
            element->SetAttribute("key", key->c_str());
        } else {
            element->SetAttribute("key64", toBase64(*key).c_str());
        }
    }
    switch (value.getType()) {
        case Value::Type::NONE: break;
        case Value::Type::BOOLEAN:
        case Value::Type::INTEGER:
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE: element->SetText(value.asString().c_str()); break;
        case Value::Type::STRING: {
            std::string text = value.asString();
            if (isPlainText(text)) {
                // An empty string gets no text node; readValue turns the missing text back into
                // "".
                if (!text.empty()) element->SetText(text.c_str());
            } else {
                element->SetAttribute("encoding", "base64");
                element->SetText(toBase64(text).c_str());
            }
            break;
        }
        case Value::Type::VECTOR:
            for (const Value& item : value.asValueVector()) writeValue(doc, element, nullptr, item);
            break;
        case Value::Type::MAP: writeMap(doc, element, value.asValueMap()); break;
    }
    parent->InsertEndChild(element);
}

// Skip drops the one value and lets its siblings load; Fail travels up through every level and
// ends the parse.
enum class Read { Ok, Skip, Fail };

// Whole text as a number, nothing left over.
bool parseNumber(const std::string& text, long long* out) {
    if (text.empty()) return false;
    // strtoll reports overflow only through errno and does not clear it on success, so an older
    // error would look like one here.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // Held to the range of int because readValue narrows the result: 2147483648 is refused, not
    // wrapped. "12x" is refused for the leftover x.
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    *out = v;
    return true;
}

bool parseNumber(const std::string& text, double* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (*end != '\0') return false;
    *out = v;
    return true;
}

Read readValue(const tinyxml2::XMLElement* e, int depth, Value* out);

// Entries read before a failure stay in *map, so the callers pass a local map and discard it
// unless the result is Ok.
Read readMap(const tinyxml2::XMLElement* parent, int depth, ValueMap* map) {
    if (depth > kMaxDepth) return Read::Fail;
    for (const tinyxml2::XMLElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
        std::string key;
        if (const char* plain = e->Attribute("key")) {
            key = plain;
        } else if (const char* encoded = e->Attribute("key64")) {
            if (!fromBase64(encoded, &key)) return Read::Fail;
        } else {
            continue;  // an entry without a key has no place in a map
        }
        Value value;
        // The depth is passed on unchanged; readValue adds one only when the element is itself a
        // container.
        Read r = readValue(e, depth, &value);
        if (r == Read::Fail) return r;
        // When a key is repeated, the last readable entry wins.
        if (r == Read::Ok) (*map)[key] = std::move(value);
    }
    return Read::Ok;
}

Read readValue(const tinyxml2::XMLElement* e, int depth, Value* out) {
    const std::string tag = e->Name();
    // Null for an element without text, such as an empty string.
    const char* text = e->GetText();
    const std::string body = text ? text : "";
    if (tag == "null") {
        *out = Value();
    } else if (tag == "bool") {
        // Exact spelling only: "1" or "True" drops the entry, it does not read as false.
        if (body != "true" && body != "false") return Read::Skip;
        *out = Value(body == "true");
    } else if (tag == "integer") {
        long long v = 0;
        if (!parseNumber(body, &v)) return Read::Skip;
        *out = Value(static_cast<int>(v));
    } else if (tag == "float" || tag == "double") {
        double v = 0;
        if (!parseNumber(body, &v)) return Read::Skip;
        *out = tag == "float" ? Value(static_cast<float>(v)) : Value(v);
    } else if (tag == "string") {
        const char* encoding = e->Attribute("encoding");
        if (encoding && std::string(encoding) == "base64") {
            std::string bytes;
            if (!fromBase64(body.c_str(), &bytes)) return Read::Skip;
            *out = Value(bytes);
        } else {
            *out = Value(body);
        }
    } else if (tag == "array") {
        // Arrays do not pass through readMap, so they need their own check of the limit.
        if (depth + 1 > kMaxDepth) return Read::Fail;
        ValueVector items;
        for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            Value item;
            Read r = readValue(c, depth + 1, &item);
            if (r == Read::Fail) return r;
            // A skipped item leaves no gap: if the second of three cannot be read, the third moves
            // to index 1.
            if (r == Read::Ok) items.push_back(std::move(item));
        }
        *out = Value(std::move(items));
    } else if (tag == "map") {
        ValueMap sub;
        Read r = readMap(e, depth + 1, &sub);
        if (r != Read::Ok) return r;
        *out = Value(std::move(sub));
    } else {
        return Read::Skip;
    }
    return Read::Ok;
}

}  // namespace

std::string valueMapToXml(const ValueMap& map) {
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    tinyxml2::XMLElement* root = doc.NewElement("valuemap");
    doc.InsertEndChild(root);
    writeMap(doc, root, map);
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    // CStrSize counts the terminating zero, which must not become part of the string.
    return std::string(printer.CStr(), static_cast<std::size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

bool valueMapFromXml(const std::string& text, ValueMap* map) {
    // Cleared first, so a failed parse leaves an empty map and not the caller's old entries.
    map->clear();
    // Blank text is an empty map, not an error; the XML parser would refuse a document without
    // elements.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return true;
    // Entities are decoded, which undoes the printer's escaping, and runs of spaces within text
    // are not collapsed: "a  b" keeps both.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::string(root->Name()) != "valuemap") return false;
    ValueMap parsed;
    if (readMap(root, 0, &parsed) != Read::Ok) return false;
    map->swap(parsed);
    return true;
}

}  // namespace engine
