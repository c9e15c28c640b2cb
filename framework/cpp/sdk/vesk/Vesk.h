#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// The in-house helpers. Texts are byte strings (UTF-8 in this app); wide texts hold one 32-bit character per
// element. No helper changes the process locale.
namespace Vesk {

static_assert(sizeof(wchar_t) == 4, "wide texts hold one 32-bit character per element");

// Numbers and text.
std::string MakeNumberString(int value);           // "%d"
std::string MakeNumberString(unsigned int value);  // "%u"
std::string MakeNumberString(double value);        // "%.8f"
std::wstring MakeNumberWideString(int value);
// Leading white space, an optional sign and decimal digits; 0 when there are none, clamped to the int range.
int atoi(const char* text);
int atoi(const wchar_t* text);
// strtod of the text; 0 when it does not start with a number.
double atof(const char* text);
double atof(const wchar_t* text);
int snprintf(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
int swnprintf(wchar_t* buffer, size_t size, const wchar_t* format, ...);
void zeroMemory(void* memory, size_t bytes);

// Splits text at every character found in delimiters. Empty pieces keep their place; an empty text gives no
// pieces at all.
std::vector<std::string> explode(const std::string& delimiters, const std::string& text);
// Replaces every occurrence of from in text, searching on behind each inserted to; an empty from changes
// nothing. Returns text.
std::string& replace_all_distinct(std::string& text, const std::string& from, const std::string& to);
std::wstring MakeString(const std::vector<std::wstring>& items);
bool StringVectorContains(const std::vector<std::wstring>& items, const std::wstring& item);
// Splits a comma-separated line: fields may be quoted, and a backslash escapes n, backslash, comma or quote.
// Any other escape (or an unclosed quote) fails the split: false, with out empty.
bool MakeStringVector(const std::wstring& line, std::vector<std::wstring>& out);
std::wstring StringToUpper(const std::wstring& text);
std::wstring StringToLower(const std::wstring& text);

// URL coding. UrlEncode touches only bytes of 0x80 and above and the space, so it can be applied to a
// whole URL (and again to its own result); values put into a query or form go through UrlEncodeComponent.
std::string UrlEncode(const std::string& text);
std::string UrlDecode(const std::string& text);
// Every byte outside the RFC 3986 unreserved set (letters, digits, "-", ".", "_", "~") as %XX.
std::string UrlEncodeComponent(const std::string& text);

// Wide and narrow texts; narrow texts are UTF-8. A text that cannot be converted gives an empty result.
std::string WideToNarrow(const std::wstring& wide);
std::wstring NarrowToWide(const std::string& text);
std::string WideToUTF8(const std::wstring& wide);
std::wstring UTF8ToWide(const std::string& text);
// One 16-bit character given as two bytes, low byte first, as UTF-8 (1 to 3 bytes; out holds 3). A lone
// surrogate half becomes U+FFFD. Returns the number of bytes written.
int UnicodeToUTF_8(char* out, const char* in);
// The first UTF-8 character of in (inLen bytes) as two bytes, low byte first. Returns the bytes consumed,
// or 0 when the bytes are not one whole character of at most 16 bits.
int UTF_8ToUnicode(char* out, const char* in, size_t inLen);
// Appends the characters of text to out; bytes that are not UTF-8 become U+FFFD.
void UTF_8StringToUnicodeString(const std::string& text, std::wstring& out);
// Replaces each \uXXXX (either case of u; surrogate pairs joined) with its UTF-8 form.
std::string DecodeUnicode(const std::string& text);
// Each character as "&#x%x;", and back (also reads the decimal form "&#65;").
std::string string_2_unicode_ex(const std::string& text);
std::string unicode_2_string_ex(const std::string& text);

// Time. The stored time is taken when the library is loaded; only UpdateUnixTime changes it.
int GetUnixTime();
int UpdateUnixTime(int t);
// Calendar tests and steps in local time.
bool IsSameDay(time_t a, time_t b);
bool IsSameWeek(time_t a, time_t b);  // Monday-based week of the same year
bool IsSameMonth(time_t a, time_t b);
time_t GetNextDayUnixTime(time_t t);
time_t GetNextWeekUnixTime(time_t t);  // the next Sunday, 00:00
time_t GetNextMonthUnixTime(time_t t);
// (a - b) in days, rounded up.
int SubDay(time_t a, time_t b);
// "Y-M-D-h-m-s" in local time (missing trailing fields are 0), daylight saving off.
time_t ConvertTime(const std::string& text);

// Random numbers from two process engines, seeded from the system's entropy on first use.
int RandomLong(int lo, int hi);         // [lo, hi]; bounds given the wrong way round are swapped
float RandomFloat(float lo, float hi);  // [lo, hi)
// Reseeds both engines, so that tests can replay a sequence.
void SeedRandomEngines(uint32_t seed);

// Files and process.
int mkDir(const std::string& path);  // rwxr-xr-x; the system's result
int mkDir(const std::wstring& path);
int setCurrentDir(const std::string& path);
void sleep(unsigned int ms);

}  // namespace Vesk
