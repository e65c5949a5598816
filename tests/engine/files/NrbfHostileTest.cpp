// Hostile input: every malformed stream gives a FormatError with a clear message (no crash, no
// undefined behaviour under the sanitizers), and a parse never holds more than a small multiple
// of the input's size in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "AllocationCounter.h"
#include "StreamBytes.h"
#include "engine/files/NrbfReader.h"
#include "engine/files/NrbfWriter.h"

using namespace eng::nrbf;
using filestest::AllocationCounter;
using filestest::StreamBytes;

namespace {

// The bound the reader promises: 64 bytes of memory per input byte, plus a little fixed overhead.
size_t MemoryBound(size_t inputSize) { return 64 * inputSize + 64 * 1024; }

// `ok` needs a graph with a root, so a parse that throws nothing but yields no root has `ok` false
// and `error` empty. `peak` is in bytes.
struct Outcome {
    bool ok = false;
    std::string error;
    size_t peak = 0;
};

// The input is allocated before Reset, so it is not part of the peak. Only FormatError is caught:
// any other exception, such as bad_alloc, leaves the function and fails the test.
Outcome Parse(const std::vector<uint8_t>& bytes) {
    Outcome o;
    AllocationCounter::Reset();
    try {
        auto g = Reader::Read(bytes);
        o.ok = g->root != nullptr;
    } catch (const FormatError& e) {
        o.error = e.what();
    }
    // The graph is already destroyed here, which does not matter because the counter keeps the
    // highest level, not the present one.
    o.peak = AllocationCounter::Peak();
    return o;
}

// A small complete stream: one object with id 1, the root the header names, whose single Int32
// member holds 5.
StreamBytes Valid() {
    StreamBytes s;
    s.Header().Library(2, "Lib").PrimitiveClass(1, "A", 2, {{"x", 8}}).Int32(5).End();
    return s;
}

// Makes a chain of objects, each the value of the "next" member of the one before. With two
// levels, object 1 holds object -2, which holds -3, which holds null.
std::vector<uint8_t> DeepNesting(int levels) {
    StreamBytes s;
    s.Header().Library(2, "Lib");
    // Describes the class once, on object 1; the nested records refer back to that id instead of
    // repeating the names.
    s.Byte(5).Int32(1).String("N").Int32(1).String("next").Byte(2).Int32(2);
    for (int i = 0; i < levels; ++i) s.Byte(1).Int32(-2 - i).Int32(1);  // ClassWithId, nested
    s.Null().End();
    return s.bytes;
}

struct Hostile {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;  // expected part of the message; nullptr: the stream is valid
};

// Each entry pairs a stream with a part of the message it must give. Most of them begin with a
// good header and break one rule, so that the reader gets as far as the check that is meant.
std::vector<Hostile> Table() {
    // Returns by value, so each entry builds on its own copy of the header.
    auto header = [] { return StreamBytes().Header(); };
    std::vector<Hostile> t;
    t.push_back({"empty file", {}, "truncated"});
    t.push_back({"garbage", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "does not start with a serialization header"});
    t.push_back({"header only", header().bytes, "truncated"});
    // The first byte announces a header, and only three bytes of its first four-byte number
    // follow.
    t.push_back({"truncated header", {0, 1, 0, 0}, "truncated"});
    // The last two numbers are the major and minor version, here 2 and 0.
    t.push_back({"wrong version", StreamBytes().Byte(0).Int32(1).Int32(-1).Int32(2).Int32(0).End().bytes,
                 "unsupported format version 2.0"});
    t.push_back({"unknown record", header().Byte(0x63).bytes, "unknown record type 99"});
    t.push_back({"second header", header().Header().bytes, "a second serialization header"});
    t.push_back({"method call", header().Byte(21).bytes, "remoting method call records are not supported"});
    t.push_back({"member value at top level", header().Ref(1).End().bytes, "outside any object"});
    // The header promises a root with id 1, but the stream ends before it defines any object.
    t.push_back({"no root", header().End().bytes, "root object id 1 is not defined"});
    // Lengths hold seven bits per byte, lowest first, so these five bytes mean 2147483647. The
    // claim has to be checked against the bytes left before memory is taken for it.
    t.push_back({"huge string length", header().Library(2, "").Byte(6).Int32(1).Bytes({0xff, 0xff, 0xff, 0xff, 0x07}).bytes,
                 "exceeds the"});
    // The fifth byte still says that another follows, but a 32-bit length never needs more than
    // five.
    t.push_back({"length prefix too long", header().Byte(6).Int32(1).Bytes({0xff, 0xff, 0xff, 0xff, 0xff, 0x01}).bytes,
                 "bad length prefix"});
    // Reserving room for that many names before looking at the rest of the input would break the
    // memory bound.
    t.push_back({"huge member count", header().Library(2, "L").Byte(5).Int32(1).String("A").Int32(0x7fffffff).bytes,
                 "member count 2147483647 exceeds"});
    t.push_back({"negative member count", header().Library(2, "L").Byte(5).Int32(1).String("A").Int32(-1).bytes,
                 "member count is negative"});
    // Claims four billion bytes of values where a single Int32 follows.
    t.push_back({"huge primitive array", header().Byte(15).Int32(1).Int32(1000000000).Byte(8).Int32(1).End().bytes,
                 "array of 1000000000 Int32 values exceeds"});
    t.push_back({"negative array length", header().Byte(16).Int32(1).Int32(-5).End().bytes, "array length is negative"});
    t.push_back({"array rank 1000",
                 header().Byte(7).Int32(1).Byte(2).Int32(1000).bytes, "bad array rank 1000"});
    // 65536 * 65536 is 2^32, which becomes 0 in 32-bit arithmetic, so the product has to be
    // checked in a wider type.
    t.push_back({"array of 2^32 elements",
                 header().Byte(7).Int32(1).Byte(2).Int32(2).Int32(65536).Int32(65536).Byte(2).End().bytes,
                 "more than 2^31 elements"});
    t.push_back({"bad array shape", header().Byte(7).Int32(1).Byte(9).bytes, "bad array shape 9"});
    // The run is measured against the elements still unfilled: 5 nulls for an array of 2.
    t.push_back({"null run overruns array", header().Byte(16).Int32(1).Int32(2).Bytes({13, 5}).End().bytes,
                 "a run of 5 nulls overruns the array's 2 remaining elements"});
    // A run of zero fills no element, so it is refused rather than skipped.
    t.push_back({"zero null run", header().Byte(16).Int32(1).Int32(2).Bytes({13, 0}).End().bytes, "a run of zero nulls"});
    t.push_back({"negative null run", header().Byte(16).Int32(1).Int32(2).Byte(14).Int32(-3).End().bytes,
                 "negative null count"});
    // A member takes exactly one value, so a run of two nulls has no place there.
    t.push_back({"null run as a member",
                 header().Library(2, "L").Byte(5).Int32(1).String("A").Int32(1).String("o").Byte(2).Int32(2).Bytes({13, 2}).End().bytes,
                 "a run of nulls outside an array"});
    // In this format a reference may come before its object, so a missing id can be known only
    // when the stream has ended.
    t.push_back({"reference to a missing object",
                 header().Library(2, "L").Byte(5).Int32(1).String("A").Int32(1).String("o").Byte(2).Int32(2).Ref(77).End().bytes,
                 "reference to object id 77, which the stream does not define"});
    t.push_back({"duplicate object id",
                 header().Library(2, "L").PrimitiveClass(1, "A", 2, {{"x", 8}}).Int32(1).PrimitiveClass(1, "B", 2, {{"y", 8}}).Int32(2).End().bytes,
                 "object id 1 is defined twice"});
    // Header and string agree on id 0, so the refusal is about the id itself and not about a
    // missing root.
    t.push_back({"object id 0", StreamBytes().Header(0).Byte(6).Int32(0).String("s").End().bytes, "object id 0"});
    // The record names object 5 as the source of its class description, and nothing has described
    // a class yet.
    t.push_back({"class id without description", header().Byte(1).Int32(1).Int32(5).End().bytes,
                 "class description of object id 5 is not defined before its use"});
    t.push_back({"unknown library", header().PrimitiveClass(1, "A", 9, {{"x", 8}}).Int32(1).End().bytes,
                 "library id 9 is not defined before its use"});
    t.push_back({"duplicate library", header().Library(2, "A").Library(2, "B").bytes, "library id 2 is defined twice"});
    t.push_back({"bad primitive type", header().Library(2, "L").PrimitiveClass(1, "A", 2, {{"x", 4}}).bytes,
                 "bad primitive type 4"});
    t.push_back({"null primitive type", header().Library(2, "L").PrimitiveClass(1, "A", 2, {{"x", 17}}).bytes,
                 "bad primitive type 17"});
    t.push_back({"bad member type kind",
                 header().Library(2, "L").Byte(5).Int32(1).String("A").Int32(1).String("x").Byte(8).bytes,
                 "bad member type kind 8"});
    // The class promises one member, and the end record comes where its value should be.
    t.push_back({"end inside an object",
                 header().Library(2, "L").Byte(5).Int32(1).String("A").Int32(1).String("o").Byte(2).Int32(2).End().bytes,
                 "the stream ends inside an object"});
    t.push_back({"header inside an object",
                 header().Library(2, "L").Byte(5).Int32(1).String("A").Int32(1).String("o").Byte(2).Int32(2).Byte(0).bytes,
                 "unexpected record type 0 as a member value"});
    // The byte 0xff never occurs in UTF-8.
    t.push_back({"bad UTF-8 char",
                 header().Library(2, "L").PrimitiveClass(1, "A", 2, {{"c", 3}}).Byte(0xff).End().bytes, "bad UTF-8 in a Char"});
    t.push_back({"truncated member values",
                 header().Library(2, "L").PrimitiveClass(1, "A", 2, {{"x", 9}}).Int32(1).bytes, "truncated"});
    // A limit on depth keeps a short stream from using up the stack through recursion.
    t.push_back({"deep nesting", DeepNesting(1000), "records nested deeper than 64"});
    // Valid, if odd: kept to show they are accepted within the memory bound.
    t.push_back({"nesting at the limit", DeepNesting(Reader::kMaxDepth), nullptr});
    // The object's only member refers to the object itself, so neither reading nor freeing the
    // graph may follow references without end.
    t.push_back({"self reference (cycle)",
                 header().Library(2, "L").Byte(5).Int32(1).String("A").Int32(1).String("me").Byte(2).Int32(2).Ref(1).End().bytes,
                 nullptr});
    // The input is a few dozen bytes, so the bound is little more than 64 KiB, while even one byte
    // per element would take 2 GiB. The nulls have to be kept as a run, not as separate elements.
    t.push_back({"two billion nulls", header().Byte(16).Int32(1).Int32(0x7fffffff).Byte(14).Int32(0x7fffffff).End().bytes,
                 nullptr});
    // Reading stops at the end record, so the eight bytes after it do no harm.
    t.push_back({"trailing garbage", [] {
                     auto s = Valid();
                     s.Bytes({1, 2, 3, 4, 5, 6, 7, 8});
                     return s.bytes;
                 }(), nullptr});
    return t;
}

// Guards the other tests: if the counting operators were not in use, Peak would stay at 0 and
// every memory check would pass. The block is freed before Peak is read, which also shows that the
// highest level is kept.
TEST(NrbfHostile, AllocationCounterSeesAllocations) {
    AllocationCounter::Reset();
    { std::vector<uint8_t> block(1 << 20); }
    EXPECT_GE(AllocationCounter::Peak(), size_t(1) << 20);
}

TEST(NrbfHostile, TableOfMalformedStreams) {
    double worst = 0;
    for (const Hostile& h : Table()) {
        SCOPED_TRACE(h.name);
        Outcome o = Parse(h.bytes);
        // An empty input has no ratio; dividing by its size would make `worst` infinite or not a
        // number.
        if (!h.bytes.empty()) worst = std::max(worst, double(o.peak) / double(h.bytes.size()));
        if (h.error) {
            EXPECT_FALSE(o.ok);
            EXPECT_NE(o.error.find(h.error), std::string::npos) << "message: " << o.error;
            // rfind with position 0 matches only at the start, so the message must begin with the
            // offset.
            EXPECT_EQ(o.error.rfind("offset ", 0), 0u) << "message without an offset: " << o.error;
        } else {
            EXPECT_TRUE(o.ok) << o.error;
        }
        // Refused streams are held to the bound too, because memory taken before the error counts.
        EXPECT_LE(o.peak, MemoryBound(h.bytes.size())) << h.bytes.size() << " input bytes";
    }
    std::printf("hostile table: at most %.1f bytes of memory per input byte\n", worst);
}

// Large streams made of the records that cost the reader most memory per byte: the bound holds
// for them too, with no allowance for small inputs.
TEST(NrbfHostile, WorstCaseMemoryPerByte) {
    const int n = 20000;
    // Builds an array of n elements as the root and lets `element` write each one. Elements that
    // need an id use i + 2, as 1 is the array; library 2 does not clash, since libraries and
    // objects are numbered separately.
    auto objectArray = [&](auto element) {
        StreamBytes s;
        s.Header().Library(2, "L").Byte(16).Int32(1).Int32(n);
        for (int i = 0; i < n; ++i) element(s, i);
        return s.End().bytes;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    {
        // Each member costs five bytes: two for its name, one for its kind, one for its type and
        // one for its value. That allows the reader 320 bytes per member.
        StreamBytes s;  // one class of n one-letter Boolean members
        s.Header().Library(2, "L").Byte(5).Int32(1).String("C").Int32(n);
        for (int i = 0; i < n; ++i) s.String(std::string(1, char('a' + i % 26)));
        for (int i = 0; i < n; ++i) s.Byte(0);
        for (int i = 0; i < n; ++i) s.Byte(1);
        s.Int32(2);
        for (int i = 0; i < n; ++i) s.Byte(1);
        cases.push_back({"class of many members", s.End().bytes});
    }
    // Six bytes each, for the record type, the id and a zero length, though the reader has to keep
    // a separate object for each.
    cases.push_back({"empty strings", objectArray([](StreamBytes& s, int i) { s.Byte(6).Int32(i + 2).String(""); })});
    // Three bytes per element, so at most 192 bytes of memory for each.
    cases.push_back({"decimals", objectArray([](StreamBytes& s, int) { s.Bytes({8, 5}).String(""); })});
    // Each element points back at the array itself, so this also makes 20000 cycles.
    cases.push_back({"references", objectArray([](StreamBytes& s, int) { s.Ref(1); })});
    {
        // The first element describes the class under id 2; the others take nine bytes each and
        // name that id, so their own ids start at 3.
        StreamBytes s;  // objects of a class without members, by class id
        s.Header().Library(2, "L").Byte(16).Int32(1).Int32(n).Byte(5).Int32(2).String("E").Int32(0).Int32(2);
        for (int i = 1; i < n; ++i) s.Byte(1).Int32(i + 2).Int32(2);
        cases.push_back({"class ids", s.End().bytes});
    }
    {
        StreamBytes s;  // a byte array
        s.Header().Byte(15).Int32(1).Int32(n).Byte(2);
        for (int i = 0; i < n; ++i) s.Byte(uint8_t(i));
        cases.push_back({"bytes", s.End().bytes});
    }
    {
        // The libraries are not used by any object; the string at the end is there because a
        // stream without a root is refused.
        StreamBytes s;  // libraries
        s.Header();
        for (int i = 0; i < n; ++i) s.Library(i + 2, "");
        s.Byte(6).Int32(1).String("");
        cases.push_back({"libraries", s.End().bytes});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome o = Parse(c.bytes);
        EXPECT_TRUE(o.ok) << o.error;
        double ratio = double(o.peak) / double(c.bytes.size());
        std::printf("%-22s %7zu bytes: %5.1f bytes of memory per byte\n", c.name, c.bytes.size(), ratio);
        // MemoryBound is not used here, as its fixed 64 KiB would hide a small excess.
        EXPECT_LE(o.peak, 64 * c.bytes.size());
    }
}

// A stream of every kind of record the writer produces, to cut and mutate.
std::vector<uint8_t> RichStream() {
    Graph g;
    ClassInfo* box = g.NewClass();
    box->name = "Kind";
    box->library = "Lib, Version=1.0.0.0";
    box->memberNames = {"value__"};
    box->memberTypes = {TypeSpec::Primitive(Prim::Int32)};
    ClassInfo* item = g.NewClass();
    item->name = "Item";
    item->library = box->library;
    item->memberNames = {"kind", "n", "name"};
    item->memberTypes = {TypeSpec::Class("Kind", box->library), TypeSpec::Primitive(Prim::Int64), TypeSpec::String()};
    ClassInfo* root = g.NewClass();
    root->name = "Root";
    root->library = box->library;
    root->memberNames = {"items", "numbers", "any", "flag"};
    root->memberTypes = {TypeSpec::Class("Item[]", box->library), TypeSpec{BinType::PrimitiveArray, Prim::Double, {}, {}},
                         TypeSpec::Object(), TypeSpec::Primitive(Prim::Boolean)};
    // Only every third of the 40 elements is filled, which leaves pairs of nulls between the
    // items.
    Object* items = g.NewArray(TypeSpec::Class("Item", box->library), 40);
    for (int i = 0; i < 40; i += 3) {
        Object* it = g.NewInstance(item);
        Object* k = g.NewInstance(box);
        k->nested = true;
        k->members[0] = Value::Int32(i % 5);
        it->members[0] = Value::Ref(k);
        // From i = 3 on the product no longer fits a signed 32-bit number, so the full width of
        // the Int64 is put to use.
        it->members[1] = Value::Integer(Prim::Int64, i * 1000000007LL);
        // Odd items get a string and even ones null, so the member occurs in both forms.
        it->members[2] = i % 2 ? Value::Ref(g.NewString("item " + std::to_string(i))) : Value::Null();
        items->array->elements.Items()[size_t(i)] = Value::Ref(it);
    }
    Object* numbers = g.NewObject(Object::Kind::Array);
    numbers->array->lengths = {5};
    numbers->array->element = TypeSpec::Primitive(Prim::Double);
    // Room for five is made first and exactly five values are pushed, to agree with `lengths`.
    numbers->array->elements.MakeDense(5);
    for (int i = 0; i < 5; ++i) numbers->array->elements.Push(Value::Double(i / 3.0));
    g.root = g.NewInstance(root);
    // The values follow the order of memberNames. The Int16 goes into a member declared as Object,
    // so the stream has to carry its type along with the value.
    g.root->members = {Value::Ref(items), Value::Ref(numbers), Value::Integer(Prim::Int16, -3), Value::Bool(true)};
    return Writer::Write(g);
}

// Equal bytes after reading and writing show that the graph keeps all that the stream says. It
// also proves the stream valid, which the cutting and mutating tests rely on.
TEST(NrbfHostile, RichStreamReadsAndRewritesIdentically) {
    std::vector<uint8_t> bytes = RichStream();
    auto g = Reader::Read(bytes);
    EXPECT_EQ(Writer::Write(*g), bytes);
}

TEST(NrbfHostile, EveryTruncationIsAnError) {
    std::vector<uint8_t> bytes = RichStream();
    // Starts with no bytes at all and ends with only the last one missing, so even a stream that
    // lacks nothing but its end must be refused.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
        Outcome o = Parse(cut);
        EXPECT_FALSE(o.ok) << "a stream cut to " << n << " of " << bytes.size() << " bytes was accepted";
        // An empty message would mean that the reader returned a graph without a root instead of
        // throwing.
        EXPECT_FALSE(o.error.empty());
        EXPECT_LE(o.peak, MemoryBound(n));
    }
}

TEST(NrbfHostile, RandomMutationsNeverCrash) {
    std::vector<uint8_t> base = RichStream();
    // mt19937 gives the same sequence everywhere for a fixed seed, so a failing round can be
    // repeated.
    std::mt19937 rng(20261222);
    int accepted = 0, refused = 0;
    double worst = 0;
    for (int round = 0; round < 4000; ++round) {
        // Each round starts from the intact stream, so damage does not pile up beyond one to four
        // edits.
        std::vector<uint8_t> m = base;
        int edits = 1 + int(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            size_t at = rng() % m.size();
            switch (rng() % 4) {
            case 0: m[at] = uint8_t(rng()); break;                               // flip a byte
            case 1: m[at] ^= uint8_t(1u << (rng() % 8)); break;                  // flip a bit
            case 2: m.insert(m.begin() + long(at), uint8_t(rng())); break;       // insert a byte
            case 3: m.erase(m.begin() + long(at)); break;                        // drop a byte
            }
            // Keeps the size above zero, since the next edit takes a remainder by it.
            if (m.empty()) m.push_back(0);
        }
        // Either outcome is fine, as an edit inside a number or a name can leave a valid stream.
        // What fails the test is a crash, another kind of exception or too much memory.
        Outcome o = Parse(m);
        (o.ok ? accepted : refused)++;
        worst = std::max(worst, double(o.peak) / double(m.size()));
        ASSERT_LE(o.peak, MemoryBound(m.size())) << "round " << round;
    }
    // Shows that the edits really do break streams; with no refusal at all the rounds would have
    // tested little.
    EXPECT_GT(refused, 0);
    RecordProperty("accepted", accepted);
    std::printf("mutations: %d accepted, %d refused, at most %.1f bytes of memory per input byte\n", accepted, refused,
                worst);
}

}  // namespace
