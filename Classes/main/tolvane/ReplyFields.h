#pragma once

#include <string>

#include <boost/property_tree/ptree.hpp>

namespace tolvane {

// Reads the fields of one reading-service reply. A key that is missing, or a number that is not one, reads
// 0 or "" (a server slip must not end the app); the reply gets one warning for all of them, when the reader
// goes away.
class ReplyFields {
public:
    explicit ReplyFields(std::string reply) : m_reply(std::move(reply)) {}
    ~ReplyFields();
    ReplyFields(const ReplyFields&) = delete;
    ReplyFields& operator=(const ReplyFields&) = delete;

    int Int(const boost::property_tree::ptree& entry, const char* key);
    std::string Text(const boost::property_tree::ptree& entry, const char* key);
    int Missing() const { return m_missing; }

private:
    void Miss(const char* key);

    std::string m_reply;
    int m_missing = 0;
    std::string m_first;
};

// A whole decimal number (sign allowed) clamped to the int range; false for anything else.
bool ReadWholeInt(const std::string& text, int& value);

}  // namespace tolvane
