/*
 * Turns a Graph into stream bytes, breadth first from the root, with ids numbered the way the
 * formatter does it. GetId numbers an object when it is first met; strings and nested values are
 * written on the spot, while other objects leave a reference and join queue, which Write drains
 * through WriteObject. Two pieces of shared state force an order. Library records must be out
 * before the record that names them begins, and nulls counted in pendingNulls must be flushed
 * before the bytes of any other record.
 */
#include "engine/files/NrbfWriter.h"

#include "engine/files/NrbfReader.h"
#include "engine/files/NrbfRecords.h"

#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>

namespace eng::nrbf {
namespace {


bool SameType(const TypeSpec& a, const TypeSpec& b) {
    return a.bin == b.bin && a.prim == b.prim && a.className == b.className && a.library == b.library;
}

class StreamWriter {
public:
    explicit StreamWriter(const Graph& graph) : g(graph) {}

    std::vector<uint8_t> Write() {
        if (!g.root) throw std::invalid_argument("nrbf: graph has no root");
        bool isNew = false;
        int32_t topId = GetId(g.root, isNew);
        queue.push_back(g.root);
        Byte(SerializedStreamHeader);
        Int32(topId);
        Int32(-1);  // no headers
        Int32(1);   // major version
        Int32(0);   // minor version
        // Writing an object may push more onto the queue. An object is pushed when GetId first
        // reports it new, so it is written once and cycles of references come to an end. ids.at
        // finds it for the same reason.
        while (!queue.empty()) {
            const Object* o = queue.front();
            queue.pop_front();
            WriteObject(o, ids.at(o));
        }
        Byte(MessageEnd);
        return std::move(out);
    }

private:
    struct Metadata {
        int32_t id;
        const ClassInfo* cls;
    };

    const Graph& g;
    std::vector<uint8_t> out;
    int32_t counter = 1;
    const void* previous = nullptr;
    int32_t previousId = 0;
    std::unordered_map<const Object*, int32_t> ids;
    std::unordered_map<std::string, int32_t> libraries;
    std::unordered_map<std::string, Metadata> metadata;  // by class name, as the formatter keys it
    std::deque<const Object*> queue;
    uint32_t pendingNulls = 0;
    int nesting = 0;
    int libraryMarker = 0;  // stands for the formatter's fresh assembly-name string

    // The formatter's InternalGetId for a reference object.
    int32_t GetId(const Object* o, bool& isNew) {
        isNew = false;
        // Asking twice in a row for the same object uses no number, but asking again later does,
        // even though the old id is returned. Objects A, B, A, C get 1, 2, 1 and 4, because the
        // second A used up 3.
        if (o == previous) return previousId;
        int32_t current = counter++;
        auto [it, inserted] = ids.emplace(o, current);
        isNew = inserted;
        previous = o;
        previousId = it->second;
        return it->second;
    }

    // Value types get a fresh negative id and are never looked up again.
    int32_t NestedId() { return -(counter++); }

    void Byte(uint8_t b) { out.push_back(b); }

    // The argument's type sets how many bytes go out, which is why Primitive casts its narrower
    // integers first.
    template <class T>
    void Fixed(T v) {
        uint8_t buf[sizeof(T)];
        std::memcpy(buf, &v, sizeof(T));
        out.insert(out.end(), buf, buf + sizeof(T));
    }

    void Int32(int32_t v) { Fixed(v); }

    void String(const std::string& s) {
        uint32_t n = uint32_t(s.size());
        // 300 goes out as 0xac, its low seven bits plus the top bit, then 300 >> 7 = 2. An empty
        // string is a single zero byte.
        while (n >= 0x80) {
            Byte(uint8_t(n | 0x80));
            n >>= 7;
        }
        Byte(uint8_t(n));
        out.insert(out.end(), s.begin(), s.end());
    }

    void Utf8(int64_t cp) {
        auto c = uint32_t(cp);
        if (c < 0x80) {
            Byte(uint8_t(c));
        } else if (c < 0x800) {
            Byte(uint8_t(0xc0 | (c >> 6)));
            Byte(uint8_t(0x80 | (c & 0x3f)));
        } else if (c < 0x10000) {
            Byte(uint8_t(0xe0 | (c >> 12)));
            Byte(uint8_t(0x80 | ((c >> 6) & 0x3f)));
            Byte(uint8_t(0x80 | (c & 0x3f)));
        } else {
            Byte(uint8_t(0xf0 | (c >> 18)));
            Byte(uint8_t(0x80 | ((c >> 12) & 0x3f)));
            Byte(uint8_t(0x80 | ((c >> 6) & 0x3f)));
            Byte(uint8_t(0x80 | (c & 0x3f)));
        }
    }

    // Bare values carry no type in the stream, so a value of another type than the declared one
    // would shift all that follows; hence the check up front.
    void Primitive(Prim p, const Value& v) {
        if (v.kind != Value::Kind::Prim || v.prim != p)
            throw std::invalid_argument(std::string("nrbf: a value where a primitive of type ") + PrimName(p) +
                                        " is declared");
        switch (p) {
        case Prim::Boolean: Byte(v.b ? 1 : 0); break;
        case Prim::Byte:
        case Prim::SByte: Byte(uint8_t(v.i)); break;
        case Prim::Int16:
        case Prim::UInt16: Fixed(uint16_t(v.i)); break;
        case Prim::Int32:
        case Prim::UInt32: Fixed(uint32_t(v.i)); break;
        case Prim::Int64:
        case Prim::TimeSpan:
        case Prim::DateTime: Fixed(v.i); break;
        case Prim::UInt64: Fixed(v.u); break;
        case Prim::Single: Fixed(v.f); break;
        case Prim::Double: Fixed(v.d); break;
        case Prim::Char: Utf8(v.i); break;
        case Prim::Decimal: String(v.obj ? v.obj->text : std::string("0")); break;
        default: throw std::invalid_argument(std::string("nrbf: cannot write a ") + PrimName(p));
        }
    }

    // The formatter's GetAssemblyId: a library record the first time a library is needed.
    void NeedLibrary(const std::string& name) {
        if (name.empty() || libraries.count(name)) return;
        int32_t id = counter++;
        // Makes the next GetId miss its shortcut: if A was the last object, asking for A again now
        // uses up a number.
        previous = &libraryMarker;
        libraries.emplace(name, id);
        FlushNulls();
        Byte(BinaryLibrary);
        Int32(id);
        String(name);
    }

    // Called while a record is being written, where a library record must not appear. WriteClass
    // and WriteArray therefore call NeedLibrary first, and here the id is just looked up.
    int32_t LibraryId(const std::string& name) {
        NeedLibrary(name);
        return libraries.at(name);
    }

    // The library a value's actual type lives in (an array's: its element type's).
    static std::string LibraryOf(const Object& o) {
        if (o.kind == Object::Kind::Class) return o.cls && !o.cls->system ? o.cls->library : std::string();
        if (o.kind == Object::Kind::Array) return o.array->element.library;
        return {};
    }

    void TypeKind(const TypeSpec& t) { Byte(uint8_t(t.bin)); }

    void TypeInfo(const TypeSpec& t) {
        switch (t.bin) {
        case BinType::Primitive:
        case BinType::PrimitiveArray: Byte(uint8_t(t.prim)); break;
        case BinType::SystemClass: String(t.className); break;
        case BinType::Class:
            String(t.className);
            Int32(LibraryId(t.library));
            break;
        default: break;
        }
    }

    void WriteObject(const Object* o, int32_t id) {
        switch (o->kind) {
        case Object::Kind::Class: WriteClass(o, id); break;
        case Object::Kind::Array: WriteArray(o, id); break;
        case Object::Kind::String: WriteString(o, id); break;
        }
    }

    void WriteString(const Object* o, int32_t id) {
        FlushNulls();
        Byte(BinaryObjectString);
        Int32(id);
        String(o->text);
    }

    void WriteClass(const Object* o, int32_t id) {
        const ClassInfo& c = *o->cls;
        if (o->members.size() != c.memberNames.size() || (c.hasTypes && c.memberTypes.size() != c.memberNames.size()))
            throw std::invalid_argument("nrbf: object of class " + c.name + " does not match its description");
        // Libraries of the object's class and of its members' types come before its record.
        if (!c.system) NeedLibrary(c.library);
        // The order of these calls decides the library ids, since each new library takes the next
        // counter value. A member that refers to an object brings in the library of its actual
        // type, a null one that of its declared type.
        for (size_t i = 0; i < o->members.size(); ++i) {
            const Value& v = o->members[i];
            if (c.hasTypes && (c.memberTypes[i].bin == BinType::Primitive || c.memberTypes[i].bin == BinType::String))
                continue;
            if (v.IsRef()) NeedLibrary(LibraryOf(*v.obj));
            else if (v.IsNull() && c.hasTypes) NeedLibrary(c.memberTypes[i].library);
        }
        // Adds the declared types the loop above passed by, such as that of a member whose value
        // has a different class. Without it TypeInfo would put a library record inside this one.
        if (c.hasTypes)
            for (auto& t : c.memberTypes) NeedLibrary(t.library);

        FlushNulls();
        auto known = metadata.find(c.name);
        // A known name with a differing description gets a full record, and metadata keeps the
        // first one, so later objects of the second description are written in full as well.
        if (known != metadata.end() && Compatible(*known->second.cls, c)) {
            Byte(ClassWithId);
            Int32(id);
            Int32(known->second.id);
        } else {
            // Entered before the members are written, so a nested object of the same class inside
            // this one can already use ClassWithId.
            if (known == metadata.end()) metadata.emplace(c.name, Metadata{id, &c});
            Byte(c.system ? (c.hasTypes ? SystemClassWithMembersAndTypes : SystemClassWithMembers)
                          : (c.hasTypes ? ClassWithMembersAndTypes : ClassWithMembers));
            Int32(id);
            String(c.name);
            Int32(int32_t(c.memberNames.size()));
            for (auto& n : c.memberNames) String(n);
            if (c.hasTypes) {
                for (auto& t : c.memberTypes) TypeKind(t);
                for (auto& t : c.memberTypes) TypeInfo(t);
            }
            if (!c.system) Int32(LibraryId(c.library));
        }
        for (size_t i = 0; i < o->members.size(); ++i) {
            if (c.hasTypes && c.memberTypes[i].bin == BinType::Primitive) Primitive(c.memberTypes[i].prim, o->members[i]);
            else RecordValue(o->members[i]);
        }
    }

    // Objects read through ClassWithId share one ClassInfo, so the pointer test settles it for
    // them. The loop stops at the shorter list; the last line then rejects lists of unequal
    // length.
    static bool Compatible(const ClassInfo& a, const ClassInfo& b) {
        if (&a == &b) return true;
        if (a.memberNames != b.memberNames || a.hasTypes != b.hasTypes || a.system != b.system) return false;
        for (size_t i = 0; i < a.memberTypes.size() && i < b.memberTypes.size(); ++i)
            if (!SameType(a.memberTypes[i], b.memberTypes[i])) return false;
        return a.memberTypes.size() == b.memberTypes.size();
    }

    // A value written as a record: null, a primitive with its type, an inline string or nested
    // value, or a reference to an object written later (or earlier).
    void RecordValue(const Value& v) {
        if (v.IsNull()) {
            FlushNulls();
            Byte(ObjectNull);
            return;
        }
        if (v.kind == Value::Kind::Prim) {
            FlushNulls();
            Byte(MemberPrimitiveTyped);
            Byte(uint8_t(v.prim));
            Primitive(v.prim, v);
            return;
        }
        if (v.kind != Value::Kind::Ref) throw std::invalid_argument("nrbf: unresolved reference in graph");
        const Object* o = v.obj;
        if (o->nested && o->kind != Object::Kind::String) {
            // Nested values are written inside their container, so a cycle of them never ends.
            if (++nesting > Reader::kMaxDepth)
                throw std::invalid_argument("nrbf: nested values form a cycle or nest more than " +
                                            std::to_string(Reader::kMaxDepth) + " deep");
            WriteObject(o, NestedId());
            --nesting;
            return;
        }
        bool isNew = false;
        int32_t id = GetId(o, isNew);
        // A new string is written in place and later uses refer to it. A new class object or array
        // is queued and leaves a reference to an id whose record comes later in the stream.
        if (o->kind == Object::Kind::String && isNew) {
            WriteString(o, id);
            return;
        }
        if (isNew) queue.push_back(o);
        FlushNulls();
        Byte(MemberReference);
        Int32(id);
    }

    // One null takes 1 byte, a run of 2 to 255 takes 2 and a longer run takes 5.
    void FlushNulls() {
        uint32_t n = pendingNulls;
        pendingNulls = 0;
        if (n == 0) return;
        if (n == 1) {
            Byte(ObjectNull);
        } else if (n < 256) {
            Byte(ObjectNullMultiple256);
            Byte(uint8_t(n));
        } else {
            Byte(ObjectNullMultiple);
            Int32(int32_t(n));
        }
    }

    void WriteArray(const Object* o, int32_t id) {
        const ArrayData& a = *o->array;
        const TypeSpec& e = a.element;
        NeedLibrary(e.library);
        // A single lower bound of 0 counts as none, so a SingleOffset array that has it is written
        // in the plain one-dimensional form.
        bool noBounds = a.lowerBounds.empty() || (a.lowerBounds.size() == 1 && a.lowerBounds[0] == 0);
        bool single = (a.shape == ArrayShape::Single || a.shape == ArrayShape::SingleOffset) && a.lengths.size() == 1 &&
                      noBounds;
        uint64_t total = 1;
        for (int32_t n : a.lengths) total *= uint64_t(n < 0 ? 0 : n);
        // Writes the nulls an enclosing array has counted before this nested array starts; both
        // use the same counter.
        FlushNulls();
        if (single && e.bin == BinType::Primitive) {
            Byte(ArraySinglePrimitive);
            Int32(id);
            Int32(a.lengths[0]);
            Byte(uint8_t(e.prim));
        } else if (single && e.bin == BinType::Object) {
            Byte(ArraySingleObject);
            Int32(id);
            Int32(a.lengths[0]);
        } else if (single && e.bin == BinType::String) {
            Byte(ArraySingleString);
            Int32(id);
            Int32(a.lengths[0]);
        } else {
            Byte(BinaryArray);
            Int32(id);
            ArrayShape shape = single ? ArrayShape::Single : a.shape;
            Byte(uint8_t(shape));
            Int32(int32_t(a.lengths.size()));
            for (int32_t n : a.lengths) Int32(n);
            if (shape == ArrayShape::SingleOffset || shape == ArrayShape::JaggedOffset ||
                shape == ArrayShape::RectangularOffset)
                for (int32_t b : a.lowerBounds) Int32(b);
            TypeKind(e);
            TypeInfo(e);
        }
        if (e.bin == BinType::Primitive) {
            // The header already gives the lengths, so the values written must match them exactly
            // or the reader loses its place.
            if (a.elements.Sparse() || a.elements.Items().size() != total)
                throw std::invalid_argument("nrbf: primitive array with missing elements");
            for (auto& v : a.elements.Items()) Primitive(e.prim, v);
            return;
        }
        // Runs of nulls are counted only in one-dimensional arrays; elsewhere each null is written.
        bool runs = single || a.shape == ArrayShape::Single;
        // First index not yet written. ForEach must go up in index order, because gaps are found
        // by comparison with it. With 6 elements of which 1 and 2 are stored, the calls are
        // nulls(1), two values, nulls(3). A stored null counts like a gap.
        uint64_t next = 0;
        auto nulls = [&](uint64_t n) {
            if (runs) {
                pendingNulls += uint32_t(n);
            } else {
                for (uint64_t k = 0; k < n; ++k) Byte(ObjectNull);
            }
        };
        a.elements.ForEach([&](uint64_t at, const Value& v) {
            if (at > next) nulls(at - next);
            if (v.IsNull()) {
                nulls(1);
            } else {
                RecordValue(v);
            }
            next = at + 1;
        });
        if (total > next) nulls(total - next);
        // Nulls at the end have no later element to flush them; left pending, they would come out
        // in front of some later record.
        FlushNulls();
    }
};

}  // namespace

std::vector<uint8_t> Writer::Write(const Graph& graph) { return StreamWriter(graph).Write(); }

}  // namespace eng::nrbf
