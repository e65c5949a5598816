/*
 * Builds and queries the in-memory object graph of an NRBF stream. Graph hands out raw pointers to
 * the classes and objects it stores, and Values link objects through those pointers, so none may
 * outlive its Graph. A class description has to be complete before instances are made from it,
 * because member values are matched to names by position. Arrays are set to dense or sparse first
 * and filled afterwards.
 */
#include "engine/files/NrbfGraph.h"

#include <algorithm>

namespace eng::nrbf {

const char* PrimName(Prim p) {
    switch (p) {
    case Prim::None: return "None";
    case Prim::Boolean: return "Boolean";
    case Prim::Byte: return "Byte";
    case Prim::Char: return "Char";
    case Prim::Decimal: return "Decimal";
    case Prim::Double: return "Double";
    case Prim::Int16: return "Int16";
    case Prim::Int32: return "Int32";
    case Prim::Int64: return "Int64";
    case Prim::SByte: return "SByte";
    case Prim::Single: return "Single";
    case Prim::TimeSpan: return "TimeSpan";
    case Prim::DateTime: return "DateTime";
    case Prim::UInt16: return "UInt16";
    case Prim::UInt32: return "UInt32";
    case Prim::UInt64: return "UInt64";
    case Prim::Null: return "Null";
    case Prim::String: return "String";
    }
    return "?";
}

// 4 is a gap in the enumeration, so 3 and 5 pass while 0, 4 and 19 fail.
bool IsValidPrim(uint8_t p) { return p >= 1 && p <= 18 && p != 4; }

int ClassInfo::Find(const std::string& member) const {
    for (size_t i = 0; i < memberNames.size(); ++i)
        if (memberNames[i] == member) return int(i);
    return -1;
}

Value Value::Bool(bool v) {
    Value r;
    r.kind = Kind::Prim;
    r.prim = Prim::Boolean;
    r.i = 0;
    r.b = v;
    return r;
}

Value Value::Integer(Prim p, int64_t v) {
    Value r;
    r.kind = Kind::Prim;
    r.prim = p;
    r.i = v;
    return r;
}

Value Value::UInt64(uint64_t v) {
    Value r;
    r.kind = Kind::Prim;
    r.prim = Prim::UInt64;
    r.u = v;
    return r;
}

Value Value::Single(float v) {
    Value r;
    r.kind = Kind::Prim;
    r.prim = Prim::Single;
    r.i = 0;
    r.f = v;
    return r;
}

Value Value::Double(double v) {
    Value r;
    r.kind = Kind::Prim;
    r.prim = Prim::Double;
    r.d = v;
    return r;
}

// A null pointer becomes a Null value, so a Ref made here always has an object behind it.
Value Value::Ref(Object* o) {
    if (!o) return Null();
    Value r;
    r.kind = Kind::Ref;
    r.obj = o;
    return r;
}

// Positions past the count and slots with nothing stored read as null. With sparse indices {2, 7},
// At(7) finds position 1 and returns items[1]; At(5) also lands on the 7, which differs, so it
// gives null.
Value ArrayElements::At(uint64_t at) const {
    if (at >= count) return Value();
    if (!sparse) return at < items.size() ? items[size_t(at)] : Value();
    auto it = std::lower_bound(index.begin(), index.end(), uint32_t(at));
    if (it == index.end() || *it != at) return Value();
    return items[size_t(it - index.begin())];
}

void ArrayElements::MakeDense(uint64_t n) {
    count = n;
    sparse = false;
    index.clear();
    items.clear();
}

void ArrayElements::MakeSparse(uint64_t n) {
    count = n;
    sparse = true;
    index.clear();
    items.clear();
}

void ArrayElements::Set(uint64_t at, const Value& v) {
    if (!sparse) {
        if (at < items.size()) items[size_t(at)] = v;
        return;
    }
    // Nulls are not stored, since a missing index already reads as null. Entries are appended
    // unsorted, so callers must go in rising order or the binary search in At fails.
    if (v.IsNull() || at >= count) return;
    index.push_back(uint32_t(at));
    items.push_back(v);
}

const Value* Object::Member(const std::string& name) const {
    if (kind != Kind::Class || !cls) return nullptr;
    int i = cls->Find(name);
    // The size check covers an object whose members have not all been filled in yet.
    return i < 0 || size_t(i) >= members.size() ? nullptr : &members[size_t(i)];
}

Value* Object::Member(const std::string& name) {
    return const_cast<Value*>(static_cast<const Object*>(this)->Member(name));
}

// The deque keeps existing elements where they are when it grows at the end, so pointers handed
// out earlier stay valid; a vector would break them.
ClassInfo* Graph::NewClass() { return &classes.emplace_back(); }

Object* Graph::NewObject(Object::Kind kind) {
    Object& o = objects.emplace_back();
    o.kind = kind;
    if (kind == Object::Kind::Array) o.array = std::make_unique<ArrayData>();
    return &o;
}

Object* Graph::NewInstance(const ClassInfo* cls) {
    Object* o = NewObject(Object::Kind::Class);
    o->cls = cls;
    // Sized once from the names present now; names added to the class later get no slot here.
    o->members.resize(cls->memberNames.size());
    return o;
}

Object* Graph::NewString(std::string text) {
    Object* o = NewObject(Object::Kind::String);
    o->text = std::move(text);
    return o;
}

Object* Graph::NewArray(TypeSpec element, int32_t n) {
    Object* o = NewObject(Object::Kind::Array);
    o->array->shape = ArrayShape::Single;
    o->array->lengths = {n};
    o->array->element = std::move(element);
    o->array->elements.MakeDense(uint64_t(n));
    // MakeDense sets the count but leaves no items; this fills in n nulls, without which Set would
    // ignore each write.
    o->array->elements.Items().resize(size_t(n));
    return o;
}

FormatError::FormatError(size_t off, const std::string& what)
    : std::runtime_error("offset " + std::to_string(off) + ": " + what), offset(off) {}

}  // namespace eng::nrbf
