#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

// A loosely typed value of value maps and the key-value store. The `as` readers convert between the scalar
// kinds (a string reads as a number when it is one, as 0 otherwise); a kind with no sensible conversion reads
// as the zero value.
class Value {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, FLOAT, DOUBLE, STRING, VECTOR, MAP };

    Value() = default;
    explicit Value(bool v) : _type(Type::BOOLEAN), _bool(v) {}
    explicit Value(int v) : _type(Type::INTEGER), _int(v) {}
    explicit Value(float v) : _type(Type::FLOAT), _float(v) {}
    explicit Value(double v) : _type(Type::DOUBLE), _double(v) {}
    explicit Value(const char* v) : _type(Type::STRING), _string(v ? v : "") {}
    explicit Value(std::string v) : _type(Type::STRING), _string(std::move(v)) {}
    explicit Value(ValueVector v);
    explicit Value(ValueMap v);

    Value(const Value& other);
    Value& operator=(const Value& other);
    Value(Value&& other) noexcept = default;
    Value& operator=(Value&& other) noexcept = default;
    ~Value();

    static const Value Null;

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::NONE; }

    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;
    // Empty containers for values of other kinds (the writable forms turn the value into an empty one).
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    Type _type = Type::NONE;
    bool _bool = false;
    int _int = 0;
    float _float = 0.0f;
    double _double = 0.0;
    std::string _string;
    std::unique_ptr<ValueVector> _vector;
    std::unique_ptr<ValueMap> _map;
};

}  // namespace engine
