/*
 * Implements copying, conversion and comparison of a tagged value. `_type` selects which member
 * the readers use, and containers live behind owning pointers, so copies are deep. Scalar readers
 * convert on the fly and leave the stored value alone, while the writable container readers may
 * replace it.
 */
#include "engine/base/Value.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace engine {

const Value Value::Null;

Value::Value(ValueVector v) : _type(Type::VECTOR), _vector(std::make_unique<ValueVector>(std::move(v))) {}

Value::Value(ValueMap v) : _type(Type::MAP), _map(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other)
    : _type(other._type),
      _bool(other._bool),
      _int(other._int),
      _float(other._float),
      _double(other._double),
      _string(other._string),
      _vector(other._vector ? std::make_unique<ValueVector>(*other._vector) : nullptr),
      _map(other._map ? std::make_unique<ValueMap>(*other._map) : nullptr) {}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copying first matters when `other` lies inside this value, as in assigning an element of
        // its own vector: replacing the container directly would destroy the source midway.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value::~Value() = default;

namespace {

double parseDouble(const std::string& s) {
    if (s.empty()) return 0.0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // A leading number is enough: "12abc" reads as 12, and text with no number at its start reads
    // as 0.
    return end == s.c_str() ? 0.0 : v;
}

int parseInt(const std::string& s) {
    if (s.empty()) return 0;
    errno = 0;
    char* end = nullptr;
    // Stops at the first character that is not a digit, so "3.9" gives 3 and "1e3" gives 1, though
    // `asDouble` reads the latter as 1000. Beyond its own range strtoll saturates, and the clamps
    // below bring that down to int.
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (end == s.c_str()) return 0;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Casting a double outside the int range is undefined behaviour, so the limits are tested before
// the cast. The cast drops the fraction: -2.7 becomes -2.
int clampToInt(double v) {
    if (!(v == v)) return 0;  // NaN
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

bool Value::asBool() const {
    switch (_type) {
        case Type::BOOLEAN: return _bool;
        case Type::INTEGER: return _int != 0;
        case Type::FLOAT: return _float != 0.0f;
        case Type::DOUBLE: return _double != 0.0;
        // The match is exact, so "False" and "0.0" both read as true.
        case Type::STRING: return !(_string.empty() || _string == "0" || _string == "false");
        default: return false;
    }
}

int Value::asInt() const {
    switch (_type) {
        case Type::BOOLEAN: return _bool ? 1 : 0;
        case Type::INTEGER: return _int;
        case Type::FLOAT: return clampToInt(_float);
        case Type::DOUBLE: return clampToInt(_double);
        case Type::STRING: return parseInt(_string);
        default: return 0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
    switch (_type) {
        case Type::BOOLEAN: return _bool ? 1.0 : 0.0;
        case Type::INTEGER: return _int;
        case Type::FLOAT: return _float;
        case Type::DOUBLE: return _double;
        case Type::STRING: return parseDouble(_string);
        default: return 0.0;
    }
}

std::string Value::asString() const {
    char buffer[64];
    switch (_type) {
        case Type::BOOLEAN: return _bool ? "true" : "false";
        case Type::INTEGER: std::snprintf(buffer, sizeof buffer, "%d", _int); return buffer;
        // Nine significant digits for a float and seventeen for a double are enough to read the
        // same value back; 0.1f prints as 0.100000001.
        case Type::FLOAT: std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(_float)); return buffer;
        case Type::DOUBLE: std::snprintf(buffer, sizeof buffer, "%.17g", _double); return buffer;
        case Type::STRING: return _string;
        default: return std::string();
    }
}

const ValueVector& Value::asValueVector() const {
    static const ValueVector empty;
    // Testing the pointer and not `_type` also covers a moved-from value, which keeps its type but
    // has lost its container.
    return _vector ? *_vector : empty;
}

const ValueMap& Value::asValueMap() const {
    static const ValueMap empty;
    return _map ? *_map : empty;
}

ValueVector& Value::asValueVector() {
    // Any scalar held so far is discarded. A non-const value selects this overload even for a mere
    // read, so read through a const reference to keep it intact.
    if (!_vector) {
        *this = Value(ValueVector());
    }
    return *_vector;
}

ValueMap& Value::asValueMap() {
    if (!_map) {
        *this = Value(ValueMap());
    }
    return *_map;
}

bool Value::operator==(const Value& o) const {
    // Kinds are not converted: integer 1 and double 1.0 are unequal.
    if (_type != o._type) return false;
    switch (_type) {
        case Type::NONE: return true;
        case Type::BOOLEAN: return _bool == o._bool;
        case Type::INTEGER: return _int == o._int;
        case Type::FLOAT: return _float == o._float;
        case Type::DOUBLE: return _double == o._double;
        case Type::STRING: return _string == o._string;
        case Type::VECTOR: return asValueVector() == o.asValueVector();
        case Type::MAP: return asValueMap() == o.asValueMap();
    }
    return false;
}

}  // namespace engine
