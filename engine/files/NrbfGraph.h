#pragma once
// The object graph of an MS-NRBF stream ([MS-NRBF], the format of .NET's BinaryFormatter), as the
// reader hands it over and the writer takes it: classes with typed members, arrays and strings,
// linked by pointers. It knows nothing of the game; game/core maps its records onto this.
//
// Ownership: a Graph owns every Object and ClassInfo in it; Values point into the same Graph.
// Cycles are allowed (a stream may contain them); nothing here walks the graph recursively.
#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng::nrbf {

// PrimitiveTypeEnumeration of [MS-NRBF] 2.1.2.3.
enum class Prim : uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// BinaryTypeEnumeration of [MS-NRBF] 2.1.2.2: how a member's or element's type is described.
enum class BinType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// BinaryArrayTypeEnumeration of [MS-NRBF] 2.4.1.1.
enum class ArrayShape : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

const char* PrimName(Prim p);
bool IsValidPrim(uint8_t p);

// The declared type of a member or of array elements.
struct TypeSpec {
    BinType bin = BinType::Object;
    Prim prim = Prim::None;  // Primitive and PrimitiveArray
    std::string className;   // SystemClass and Class
    std::string library;     // Class: the library's name as recorded in the stream

    static TypeSpec Primitive(Prim p) { return {BinType::Primitive, p, {}, {}}; }
    static TypeSpec String() { return {BinType::String, Prim::None, {}, {}}; }
    static TypeSpec Object() { return {BinType::Object, Prim::None, {}, {}}; }
    static TypeSpec SystemClass(std::string name) { return {BinType::SystemClass, Prim::None, std::move(name), {}}; }
    static TypeSpec Class(std::string name, std::string lib) {
        return {BinType::Class, Prim::None, std::move(name), std::move(lib)};
    }
};

// A class description, shared by every object of that class in one stream.
struct ClassInfo {
    std::string name;
    std::string library;  // empty for system classes (the platform's core library)
    bool system = false;
    bool hasTypes = true;  // false for the ClassWithMembers / SystemClassWithMembers forms
    std::vector<std::string> memberNames;
    std::vector<TypeSpec> memberTypes;  // one per member when hasTypes

    // Index of the member with that name, or -1.
    int Find(const std::string& member) const;
};

struct Object;

// One member value or array element: a primitive, null, or a link to an object (which may be
// a class instance, an array or a string). 16 bytes, so large arrays stay small in memory.
struct Value {
    // Pending exists only inside the reader (a reference not yet resolved, its id in i).
    enum class Kind : uint8_t { Null, Prim, Ref, Pending };
    Kind kind = Kind::Null;
    Prim prim = Prim::None;  // Kind::Prim
    union {
        bool b;
        int64_t i;     // Byte..Int64, SByte, UInt16, UInt32 (all fit), TimeSpan, DateTime, Char (code point)
        uint64_t u;    // UInt64
        float f;       // Single, bit for bit
        double d;      // Double, bit for bit
        Object* obj;   // Kind::Ref; Decimal (a string object holding its text)
    };
    Value() : i(0) {}

    static Value Null() { return Value(); }
    static Value Bool(bool v);
    static Value Int32(int32_t v) { return Integer(Prim::Int32, v); }
    static Value Integer(Prim p, int64_t v);
    static Value UInt64(uint64_t v);
    static Value Single(float v);
    static Value Double(double v);
    static Value Ref(Object* o);

    bool IsNull() const { return kind == Kind::Null; }
    bool IsPrim(Prim p) const { return kind == Kind::Prim && prim == p; }
    bool IsRef() const { return kind == Kind::Ref; }
};
static_assert(sizeof(Value) == 16);

// Elements of an array. Primitive arrays are dense; arrays of objects keep only their non-null
// elements with their indices, because a five-byte null-run record can stand for two billion
// nulls and memory must stay proportional to the file.
class ArrayElements {
public:
    uint64_t Count() const { return count; }
    Value At(uint64_t index) const;
    // Visits the non-null elements (all elements for dense arrays) in index order.
    template <class F>
    void ForEach(F&& f) const {
        if (sparse) {
            for (size_t k = 0; k < items.size(); ++k) f(uint64_t(index[k]), items[k]);
        } else {
            for (size_t k = 0; k < items.size(); ++k) f(uint64_t(k), items[k]);
        }
    }
    // Building (in index order).
    void MakeDense(uint64_t n);   // n elements to follow with Push
    void MakeSparse(uint64_t n);  // n slots, all null until Set
    void Push(const Value& v) { items.push_back(v); }
    void Set(uint64_t at, const Value& v);  // sparse: index must grow
    std::vector<Value>& Items() { return items; }
    const std::vector<Value>& Items() const { return items; }
    bool Sparse() const { return sparse; }

private:
    uint64_t count = 0;
    bool sparse = false;
    std::vector<uint32_t> index;
    std::vector<Value> items;
};

// The shape, type and elements of an array object.
struct ArrayData {
    ArrayShape shape = ArrayShape::Single;
    std::vector<int32_t> lengths;      // one per rank
    std::vector<int32_t> lowerBounds;  // empty unless an *Offset shape
    TypeSpec element;
    ArrayElements elements;
};

struct Object {
    enum class Kind : uint8_t { Class, Array, String };
    Kind kind = Kind::Class;
    // Written nested inside its container rather than as a top-level record (value types, such
    // as the boxed enumeration values in Mono's streams, which carry negative ids).
    bool nested = false;
    int32_t id = 0;  // id in the stream it was read from; the writer assigns its own

    // Kind::Class
    const ClassInfo* cls = nullptr;
    std::vector<Value> members;  // one per cls->memberNames

    // Kind::Array
    std::unique_ptr<ArrayData> array;

    // Kind::String (and the text of a Decimal)
    std::string text;

    bool IsClass(const std::string& name) const { return kind == Kind::Class && cls && cls->name == name; }
    // The value of a member by name, or nullptr when the class has no such member.
    const Value* Member(const std::string& name) const;
    Value* Member(const std::string& name);
};

class Graph {
public:
    Object* root = nullptr;

    ClassInfo* NewClass();
    Object* NewObject(Object::Kind kind);
    // A class instance with every member null.
    Object* NewInstance(const ClassInfo* cls);
    Object* NewString(std::string text);
    // A one-dimensional array of n elements (dense, all null, for the caller to fill).
    Object* NewArray(TypeSpec element, int32_t n);
    size_t ObjectCount() const { return objects.size(); }
    // Visits every object in the order of creation (stream order for a graph that was read).
    template <class F>
    void ForEach(F&& f) {
        for (auto& o : objects) f(o);
    }

private:
    std::deque<ClassInfo> classes;
    std::deque<Object> objects;
};

// A stream that is not a well-formed MS-NRBF stream of the supported records. The message names
// the byte offset and what was wrong, e.g. "offset 812: string length 4000000 exceeds the 20 bytes left".
class FormatError : public std::runtime_error {
public:
    FormatError(size_t offset, const std::string& what);
    size_t offset;
};

}  // namespace eng::nrbf
