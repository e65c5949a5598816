/*
 * Decodes a binary serialization stream into a Graph of objects in two passes. The first walks the
 * records front to back: ReadStream takes the top-level ones, and ReadClass and ReadArray call
 * RecordValue for their contents, which calls them back for records nested inside. They share one
 * cursor, pos, and three tables keyed by ids from the stream, so libraries and class descriptions
 * must appear before their use. References to objects may point forward, so they are parked as
 * Pending values, and the second pass, Resolve, swaps them for pointers once the ids table is
 * complete.
 */
#include "engine/files/NrbfReader.h"
#include "engine/files/NrbfRecords.h"

#include <cstring>
#include <limits>
#include <unordered_map>

namespace eng::nrbf {
namespace {


// The fewest bytes one value of a primitive type takes in the stream.
size_t MinSize(Prim p) {
    // Types that vary in length count with their shortest form: a Decimal is text whose length
    // prefix alone takes one byte. ReadArray uses this to check an element count before it
    // reserves memory.
    switch (p) {
    case Prim::Int16:
    case Prim::UInt16: return 2;
    case Prim::Int32:
    case Prim::UInt32:
    case Prim::Single: return 4;
    case Prim::Double:
    case Prim::Int64:
    case Prim::UInt64:
    case Prim::TimeSpan:
    case Prim::DateTime: return 8;
    default: return 1;
    }
}

class StreamReader {
public:
    StreamReader(std::span<const uint8_t> bytes, Graph& graph) : in(bytes), g(graph) {}

    void ReadStream() {
        size_t start = pos;
        if (Byte() != SerializedStreamHeader) Fail(start, "the stream does not start with a serialization header");
        int32_t rootId = Int32();
        Int32();  // header id: -1 when there are no headers; not used
        int32_t major = Int32();
        int32_t minor = Int32();
        if (major != 1 || minor != 0)
            Fail(start, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        for (;;) {
            // Offset of the record's type byte, handed down so that an error names where the
            // record starts, not how far parsing has got.
            size_t at = pos;
            uint8_t rec = Byte();
            if (rec == MessageEnd) break;
            switch (rec) {
            case BinaryLibrary: ReadLibrary(); break;
            case ClassWithId:
            case SystemClassWithMembers:
            case ClassWithMembers:
            case SystemClassWithMembersAndTypes:
            case ClassWithMembersAndTypes: ReadClass(rec, at, 0); break;
            case BinaryObjectString: ReadString(at); break;
            case BinaryArray:
            case ArraySinglePrimitive:
            case ArraySingleObject:
            case ArraySingleString: ReadArray(rec, at, 0); break;
            case MethodCall:
            case MethodReturn: Fail(at, "remoting method call records are not supported");
            case SerializedStreamHeader: Fail(at, "a second serialization header");
            case MemberPrimitiveTyped:
            case MemberReference:
            case ObjectNull:
            case ObjectNullMultiple256:
            case ObjectNullMultiple: Fail(at, "a member value record (type " + std::to_string(rec) + ") outside any object");
            default: Fail(at, "unknown record type " + std::to_string(rec));
            }
        }
        // pos is already past the MessageEnd byte, so this is the offset of that byte. An
        // undefined reference is reported there, because by then its own position is no longer
        // known.
        size_t end = pos - 1;
        Resolve(end);
        auto it = ids.find(rootId);
        if (it == ids.end()) Fail(start, "the root object id " + std::to_string(rootId) + " is not defined in the stream");
        g.root = it->second;
    }

private:
    std::span<const uint8_t> in;
    size_t pos = 0;
    Graph& g;
    // Raw pointers to objects that g created. They must stay valid while g creates more objects,
    // since Resolve uses them at the very end.
    std::unordered_map<int32_t, Object*> ids;
    std::unordered_map<int32_t, std::string> libraries;
    std::unordered_map<int32_t, const ClassInfo*> metadata;  // object id of a full class record → its class

    [[noreturn]] void Fail(size_t at, const std::string& what) const { throw FormatError(at, what); }

    // Cannot wrap below zero, because Byte, Fixed and String check the remaining length before
    // they move pos.
    size_t Left() const { return in.size() - pos; }

    void Need(size_t n, const char* what) const {
        if (n > Left())
            Fail(pos, std::string("truncated: ") + what + " needs " + std::to_string(n) + " bytes, " +
                          std::to_string(Left()) + " left");
    }

    uint8_t Byte() {
        Need(1, "a byte");
        return in[pos++];
    }

    template <class T>
    T Fixed(const char* what) {
        Need(sizeof(T), what);
        T v;
        std::memcpy(&v, in.data() + pos, sizeof(T));  // the format is little-endian, as are our targets
        pos += sizeof(T);
        return v;
    }

    int32_t Int32() { return Fixed<int32_t>("a 32-bit integer"); }

    // A count that is about to size something: not negative, and at most one element per byte left
    // times the given minimum element size.
    int32_t Count(const char* what, size_t minBytesEach) {
        size_t at = pos;
        int32_t n = Int32();
        if (n < 0) Fail(at, std::string(what) + " is negative (" + std::to_string(n) + ")");
        // The product is formed in 64 bits, so it cannot overflow. With a minimum of 1, a count of
        // 10 fails when 9 bytes are left. Array lengths pass 0 and skip this test, since a few
        // bytes of null run can stand for many elements.
        if (minBytesEach > 0 && uint64_t(n) * minBytesEach > Left())
            Fail(at, std::string(what) + " " + std::to_string(n) + " exceeds the " + std::to_string(Left()) +
                         " bytes left");
        return n;
    }

    // LengthPrefixedString: a 7-bit encoded length (1 to 5 bytes) and UTF-8 bytes.
    std::string String(const char* what) {
        size_t at = pos;
        uint32_t len = 0;
        // Each byte gives seven bits, lowest group first, and its top bit says that another
        // follows: 0xac 0x02 gives 0x2c + (2 << 7) = 300.
        for (int i = 0;; ++i) {
            uint8_t b = Byte();
            // The fifth byte lands at bit 28, so only its low three bits may be set. That caps the
            // length at 2^31 - 1 and, as the continuation bit is refused too, ends the loop after
            // five bytes.
            if (i == 4 && (b & 0xf8)) Fail(at, std::string("bad length prefix of ") + what);
            len |= uint32_t(b & 0x7f) << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (len > Left())
            Fail(at, std::string("length ") + std::to_string(len) + " of " + what + " exceeds the " +
                         std::to_string(Left()) + " bytes left");
        std::string s(reinterpret_cast<const char*>(in.data() + pos), len);
        pos += len;
        return s;
    }

    // Null and, unless allowed, String are refused here because Primitive has no case that reads
    // them.
    Prim PrimType(bool allowString) {
        size_t at = pos;
        uint8_t p = Byte();
        if (!IsValidPrim(p) || p == uint8_t(Prim::Null) || (!allowString && p == uint8_t(Prim::String)))
            Fail(at, "bad primitive type " + std::to_string(p));
        return Prim(p);
    }

    // Reads a bare value, whose type the caller already knows. Integers widen according to their
    // signedness: UInt16 0xffff stays 65535, Int16 0xffff becomes -1.
    Value Primitive(Prim p) {
        switch (p) {
        case Prim::Boolean: return Value::Bool(Byte() != 0);
        case Prim::Byte: return Value::Integer(p, Byte());
        case Prim::SByte: return Value::Integer(p, int8_t(Byte()));
        case Prim::Int16: return Value::Integer(p, Fixed<int16_t>("an Int16"));
        case Prim::UInt16: return Value::Integer(p, Fixed<uint16_t>("a UInt16"));
        case Prim::Int32: return Value::Integer(p, Fixed<int32_t>("an Int32"));
        case Prim::UInt32: return Value::Integer(p, Fixed<uint32_t>("a UInt32"));
        case Prim::Int64: return Value::Integer(p, Fixed<int64_t>("an Int64"));
        case Prim::TimeSpan: return Value::Integer(p, Fixed<int64_t>("a TimeSpan"));
        case Prim::DateTime: return Value::Integer(p, Fixed<int64_t>("a DateTime"));
        case Prim::UInt64: return Value::UInt64(Fixed<uint64_t>("a UInt64"));
        case Prim::Single: return Value::Single(Fixed<float>("a Single"));
        case Prim::Double: return Value::Double(Fixed<double>("a Double"));
        case Prim::Char: return Value::Integer(p, Utf8Char());
        // Travels as length-prefixed text. The text lives in a string object that never goes
        // through Define, so it has no stream id and no reference can reach it. Kind stays Prim,
        // which makes ResolveValue pass over it.
        case Prim::Decimal: {
            Value v;
            v.kind = Value::Kind::Prim;
            v.prim = Prim::Decimal;
            v.obj = g.NewString(String("a Decimal"));
            return v;
        }
        default: Fail(pos, std::string("a ") + PrimName(p) + " cannot be a primitive value");
        }
    }

    // One character, UTF-8 encoded (as BinaryWriter writes a char).
    int64_t Utf8Char() {
        size_t at = pos;
        uint8_t b0 = Byte();
        // Number of continuation bytes, told by the leading bits of the first byte: 0xe2 is 1110
        // 0010, so two follow. A byte of the form 10xxxxxx cannot start a character and gives -1.
        int extra = b0 < 0x80 ? 0 : (b0 & 0xe0) == 0xc0 ? 1 : (b0 & 0xf0) == 0xe0 ? 2 : (b0 & 0xf8) == 0xf0 ? 3 : -1;
        if (extra < 0) Fail(at, "bad UTF-8 in a Char");
        // The shifted mask drops the length bits. For e2 82 ac that leaves 2, then (2 << 6) | 2 =
        // 0x82, then (0x82 << 6) | 0x2c = 0x20ac.
        int64_t cp = extra == 0 ? b0 : b0 & (0x3f >> extra);
        for (int i = 0; i < extra; ++i) {
            uint8_t b = Byte();
            if ((b & 0xc0) != 0x80) Fail(at, "bad UTF-8 in a Char");
            cp = (cp << 6) | (b & 0x3f);
        }
        return cp;
    }

    // Enters an object under its id once; emplace leaves an existing entry alone, so a duplicate
    // is caught and not overwritten. Negative ids pass, and NrbfWriter gives them to nested
    // values.
    void Define(int32_t id, Object* o, size_t at) {
        if (id == 0) Fail(at, "object id 0");
        if (!ids.emplace(id, o).second) Fail(at, "object id " + std::to_string(id) + " is defined twice");
        o->id = id;
    }

    const std::string& Library(int32_t id, size_t at) {
        auto it = libraries.find(id);
        if (it == libraries.end()) Fail(at, "library id " + std::to_string(id) + " is not defined before its use");
        return it->second;
    }

    void ReadLibrary() {
        size_t at = pos;
        int32_t id = Int32();
        std::string name = String("a library name");
        if (!libraries.emplace(id, std::move(name)).second)
            Fail(at, "library id " + std::to_string(id) + " is defined twice");
    }

    // Reads what follows a kind byte. Kinds that reach the default branch carry nothing more, so
    // no byte may be consumed for them or all later reads would be out of step.
    TypeSpec TypeInfo(BinType bin) {
        TypeSpec t;
        t.bin = bin;
        switch (bin) {
        case BinType::Primitive:
        case BinType::PrimitiveArray: t.prim = PrimType(false); break;
        case BinType::SystemClass: t.className = String("a class name"); break;
        case BinType::Class: {
            t.className = String("a class name");
            size_t at = pos;
            t.library = Library(Int32(), at);
            break;
        }
        default: break;
        }
        return t;
    }

    BinType BinTypeByte() {
        size_t at = pos;
        uint8_t b = Byte();
        if (b > uint8_t(BinType::PrimitiveArray)) Fail(at, "bad member type kind " + std::to_string(b));
        return BinType(b);
    }

    // Reads a class instance whose type byte, at offset at, is already consumed. A full record
    // brings its own description; ClassWithId names an earlier object that had one, and both
    // objects then share the same ClassInfo.
    Object* ReadClass(uint8_t rec, size_t at, int depth) {
        const ClassInfo* cls = nullptr;
        int32_t id = Int32();
        if (rec == ClassWithId) {
            size_t metaAt = pos;
            int32_t metaId = Int32();
            auto it = metadata.find(metaId);
            if (it == metadata.end())
                Fail(metaAt, "class description of object id " + std::to_string(metaId) + " is not defined before its use");
            cls = it->second;
        } else {
            ClassInfo* c = g.NewClass();
            c->system = rec == SystemClassWithMembers || rec == SystemClassWithMembersAndTypes;
            c->hasTypes = rec == SystemClassWithMembersAndTypes || rec == ClassWithMembersAndTypes;
            c->name = String("a class name");
            int32_t n = Count("member count", 1);
            c->memberNames.reserve(size_t(n));
            for (int32_t i = 0; i < n; ++i) c->memberNames.push_back(String("a member name"));
            if (c->hasTypes) {
                // All kind bytes come first as one block and their details follow as a second
                // block in the same order, so the kinds have to be held between the two loops.
                std::vector<BinType> kinds(static_cast<size_t>(n));
                Need(size_t(n), "member types");
                for (auto& k : kinds) k = BinTypeByte();
                c->memberTypes.reserve(size_t(n));
                for (auto k : kinds) c->memberTypes.push_back(TypeInfo(k));
            }
            if (!c->system) {
                size_t libAt = pos;
                c->library = Library(Int32(), libAt);
            }
            cls = c;
        }
        Object* o = g.NewObject(Object::Kind::Class);
        o->cls = cls;
        o->nested = depth > 0;
        Define(id, o, at);
        // Registered before the members are read, because a member may hold a nested object of the
        // same class that refers back to this id with ClassWithId. Define has just proved the id
        // new, so no earlier entry is replaced.
        if (rec != ClassWithId) metadata[id] = cls;
        // Every member value takes at least one byte.
        Need(cls->memberNames.size(), "member values");
        o->members.resize(cls->memberNames.size());
        for (size_t i = 0; i < o->members.size(); ++i) {
            // A member declared as a primitive is a bare value; anything else, strings included,
            // starts with a record byte. The nullptr makes RecordValue refuse runs of nulls, since
            // a member slot holds one value.
            if (cls->hasTypes && cls->memberTypes[i].bin == BinType::Primitive)
                o->members[i] = Primitive(cls->memberTypes[i].prim);
            else
                o->members[i] = RecordValue(depth, nullptr);
        }
        return o;
    }

    Object* ReadString(size_t at) {
        int32_t id = Int32();
        Object* o = g.NewString(String("a string"));
        Define(id, o, at);
        return o;
    }

    Object* ReadArray(uint8_t rec, size_t at, int depth) {
        int32_t id = Int32();
        Object* o = g.NewObject(Object::Kind::Array);
        o->nested = depth > 0;
        Define(id, o, at);
        ArrayData& a = *o->array;
        uint64_t total = 0;
        if (rec == BinaryArray) {
            size_t shapeAt = pos;
            uint8_t shape = Byte();
            if (shape > uint8_t(ArrayShape::RectangularOffset)) Fail(shapeAt, "bad array shape " + std::to_string(shape));
            a.shape = ArrayShape(shape);
            size_t rankAt = pos;
            int32_t rank = Int32();
            // Jagged shapes have rank 1 too, because their inner arrays are elements with records
            // of their own.
            bool single = a.shape == ArrayShape::Single || a.shape == ArrayShape::SingleOffset ||
                          a.shape == ArrayShape::Jagged || a.shape == ArrayShape::JaggedOffset;
            if (rank < 1 || rank > 32 || (single && rank != 1))
                Fail(rankAt, "bad array rank " + std::to_string(rank));
            total = 1;
            for (int32_t r = 0; r < rank; ++r) {
                int32_t len = Count("array length", 0);
                a.lengths.push_back(len);
                // Both factors are below 2^31, so the product fits 64 bits, and testing after each
                // step keeps it so for the next. Lengths 65536 and 65536 give 2^32 and fail.
                total *= uint64_t(len);
                if (total > uint64_t(std::numeric_limits<int32_t>::max())) Fail(rankAt, "array has more than 2^31 elements");
            }
            bool offset = a.shape == ArrayShape::SingleOffset || a.shape == ArrayShape::JaggedOffset ||
                          a.shape == ArrayShape::RectangularOffset;
            if (offset)
                for (int32_t r = 0; r < rank; ++r) a.lowerBounds.push_back(Int32());
            a.element = TypeInfo(BinTypeByte());
        } else {
            int32_t len = Count("array length", 0);
            a.shape = ArrayShape::Single;
            a.lengths = {len};
            total = uint64_t(len);
            if (rec == ArraySinglePrimitive) a.element = TypeSpec::Primitive(PrimType(false));
            else if (rec == ArraySingleObject) a.element = TypeSpec::Object();
            else a.element = TypeSpec::String();
        }
        if (a.element.bin == BinType::Primitive) {
            size_t need = size_t(total) * MinSize(a.element.prim);
            if (need > Left())
                Fail(at, "array of " + std::to_string(total) + " " + PrimName(a.element.prim) + " values exceeds the " +
                             std::to_string(Left()) + " bytes left");
            a.elements.MakeDense(total);
            a.elements.Items().reserve(size_t(total));
            for (uint64_t i = 0; i < total; ++i) a.elements.Push(Primitive(a.element.prim));
        } else {
            // Nulls are skipped by moving i, and other elements are stored under their index. With
            // 5 elements, a string, a run of three nulls and a reference call Set for 0 and 4.
            a.elements.MakeSparse(total);
            uint64_t i = 0;
            while (i < total) {
                size_t elemAt = pos;
                uint32_t nulls = 0;
                Value v = RecordValue(depth, &nulls);
                if (nulls > 0) {
                    // i < total holds here, so the subtraction cannot wrap, and the test keeps i
                    // from passing total.
                    if (nulls > total - i)
                        Fail(elemAt, "a run of " + std::to_string(nulls) + " nulls overruns the array's " +
                                         std::to_string(total - i) + " remaining elements");
                    i += nulls;
                } else {
                    a.elements.Set(i, v);
                    ++i;
                }
            }
        }
        return o;
    }

    // A member value or array element given as a record. In arrays (nulls != nullptr) the null
    // records count the nulls they stand for.
    Value RecordValue(int depth, uint32_t* nulls) {
        for (;;) {
            size_t at = pos;
            uint8_t rec = Byte();
            switch (rec) {
            case BinaryLibrary: ReadLibrary(); continue;  // libraries may precede a nested record
            case ObjectNull:
                if (nulls) *nulls = 1;
                return Value::Null();
            case ObjectNullMultiple256:
            case ObjectNullMultiple: {
                if (!nulls) Fail(at, "a run of nulls outside an array");
                uint32_t n = 0;
                if (rec == ObjectNullMultiple256) {
                    n = Byte();
                } else {
                    int32_t c = Int32();
                    if (c < 0) Fail(at, "negative null count");
                    n = uint32_t(c);
                }
                // A count of zero would look to ReadArray like an element that is not null.
                if (n == 0) Fail(at, "a run of zero nulls");
                *nulls = n;
                return Value::Null();
            }
            // The id waits in v.i until Resolve, even if the object is already known, so that
            // backward and forward references take one path.
            case MemberReference: {
                Value v;
                v.kind = Value::Kind::Pending;
                v.i = Int32();
                return v;
            }
            case MemberPrimitiveTyped: return Primitive(PrimType(false));
            case BinaryObjectString: return Value::Ref(ReadString(at));
            case ClassWithId:
            case SystemClassWithMembers:
            case ClassWithMembers:
            case SystemClassWithMembersAndTypes:
            case ClassWithMembersAndTypes:
                // Depth 64 passes and 65 fails. The limit bounds the recursion between
                // RecordValue, ReadClass and ReadArray, and so the stack it needs. Strings do not
                // recurse and need no such test.
                if (depth + 1 > Reader::kMaxDepth) Fail(at, "records nested deeper than " + std::to_string(Reader::kMaxDepth));
                return Value::Ref(ReadClass(rec, at, depth + 1));
            case BinaryArray:
            case ArraySinglePrimitive:
            case ArraySingleObject:
            case ArraySingleString:
                if (depth + 1 > Reader::kMaxDepth) Fail(at, "records nested deeper than " + std::to_string(Reader::kMaxDepth));
                return Value::Ref(ReadArray(rec, at, depth + 1));
            case MessageEnd: Fail(at, "the stream ends inside an object");
            default: Fail(at, "unexpected record type " + std::to_string(rec) + " as a member value");
            }
        }
    }

    void ResolveValue(Value& v, size_t end) {
        if (v.kind != Value::Kind::Pending) return;
        auto it = ids.find(int32_t(v.i));
        if (it == ids.end())
            Fail(end, "reference to object id " + std::to_string(v.i) + ", which the stream does not define");
        v = Value::Ref(it->second);
    }

    // Forward references can only be resolved once every record is read.
    void Resolve(size_t end) {
        g.ForEach([&](Object& o) {
            for (auto& v : o.members) ResolveValue(v, end);
            if (o.array)
                for (auto& v : o.array->elements.Items()) ResolveValue(v, end);
        });
    }
};

}  // namespace

// The graph is created first because StreamReader keeps a reference to it. If reading throws, the
// unique_ptr frees the partly built graph; a returned graph has no Pending values left.
std::unique_ptr<Graph> Reader::Read(std::span<const uint8_t> bytes) {
    auto g = std::make_unique<Graph>();
    StreamReader r(bytes, *g);
    r.ReadStream();
    return g;
}

}  // namespace eng::nrbf
