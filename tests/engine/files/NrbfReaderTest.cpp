// The reader on hand-built streams of every supported record kind, and the writer on the graphs
// it gives back (read -> write -> same bytes where the record forms are the writer's own).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "StreamBytes.h"
#include "engine/files/NrbfReader.h"
#include "engine/files/NrbfWriter.h"

using namespace eng::nrbf;
using filestest::StreamBytes;

namespace {

std::unique_ptr<Graph> Read(const StreamBytes& s) { return Reader::Read(s.bytes); }

TEST(NrbfReader, ClassWithPrimitiveMembers) {
    StreamBytes s;
    s.Header().Library(2, "Lib").PrimitiveClass(1, "Point", 2, {{"x", 8}, {"y", 11}, {"ok", 1}, {"big", 9}});
    s.Int32(-7);
    float f = 1.5f;
    uint32_t fb;
    std::memcpy(&fb, &f, 4);
    s.Int32(int32_t(fb)).Byte(1).Int64(1234567890123LL).End();
    auto g = Read(s);
    ASSERT_TRUE(g->root);
    EXPECT_TRUE(g->root->IsClass("Point"));
    EXPECT_EQ(g->root->cls->library, "Lib");
    EXPECT_TRUE(g->root->Member("x")->IsPrim(Prim::Int32));
    EXPECT_EQ(g->root->Member("x")->i, -7);
    EXPECT_EQ(g->root->Member("y")->f, 1.5f);
    EXPECT_TRUE(g->root->Member("ok")->b);
    EXPECT_EQ(g->root->Member("big")->i, 1234567890123LL);
    EXPECT_EQ(g->root->Member("nope"), nullptr);
}

TEST(NrbfReader, ForwardReferencesAndClassWithId) {
    // Root holds two references to objects defined after it; the second reuses the first's class.
    StreamBytes s;
    s.Header().Library(2, "Lib");
    s.Byte(5).Int32(1).String("Pair").Int32(2).String("a").String("b").Bytes({4, 4});
    s.String("Item").Int32(2).String("Item").Int32(2).Int32(2);
    s.Ref(3).Ref(4);
    s.PrimitiveClass(3, "Item", 2, {{"v", 8}}).Int32(10);
    s.Byte(1).Int32(4).Int32(3).Int32(20);  // ClassWithId: id 4, description of object 3
    s.End();
    auto g = Read(s);
    const Value* a = g->root->Member("a");
    const Value* b = g->root->Member("b");
    ASSERT_TRUE(a->IsRef() && b->IsRef());
    EXPECT_EQ(a->obj->Member("v")->i, 10);
    EXPECT_EQ(b->obj->Member("v")->i, 20);
    EXPECT_EQ(a->obj->cls, b->obj->cls);
}

TEST(NrbfReader, NestedValueAndCycle) {
    // A nested (value-type) record inline, and a member that refers back to the root.
    StreamBytes s;
    s.Header().Library(2, "Lib");
    s.Byte(5).Int32(1).String("Node").Int32(2).String("kind").String("self").Bytes({4, 2});
    s.String("Kind").Int32(2).Int32(2);
    s.PrimitiveClass(-3, "Kind", 2, {{"value__", 8}}).Int32(2);
    s.Ref(1).End();
    auto g = Read(s);
    const Value* kind = g->root->Member("kind");
    ASSERT_TRUE(kind->IsRef());
    EXPECT_TRUE(kind->obj->nested);
    EXPECT_EQ(kind->obj->id, -3);
    EXPECT_EQ(kind->obj->Member("value__")->i, 2);
    EXPECT_EQ(g->root->Member("self")->obj, g->root);
}

TEST(NrbfReader, StringsAndStringReferences) {
    StreamBytes s;
    s.Header().Library(2, "Lib");
    s.Byte(5).Int32(1).String("Named").Int32(2).String("first").String("second").Bytes({1, 1}).Int32(2);
    s.Byte(6).Int32(3).String("\xe6\x88\xbf\xe9\x97\xb4");  // a string inline, UTF-8
    s.Ref(3);                                             // the same string again
    s.End();
    auto g = Read(s);
    const Value* a = g->root->Member("first");
    const Value* b = g->root->Member("second");
    ASSERT_TRUE(a->IsRef());
    EXPECT_EQ(a->obj->kind, Object::Kind::String);
    EXPECT_EQ(a->obj->text, "\xe6\x88\xbf\xe9\x97\xb4");
    EXPECT_EQ(a->obj, b->obj);
}

TEST(NrbfReader, ArraySinglePrimitiveObjectAndString) {
    StreamBytes s;
    s.Header().Library(2, "Lib");
    s.Byte(5).Int32(1).String("Arrays").Int32(3).String("p").String("o").String("s").Bytes({7, 5, 6}).Byte(8);
    s.Int32(2).Ref(3).Ref(4).Ref(5);
    s.Byte(15).Int32(3).Int32(3).Byte(8).Int32(1).Int32(2).Int32(3);      // int[] {1,2,3}
    s.Byte(16).Int32(4).Int32(4).Byte(8).Byte(8).Int32(42).Null();        // object[] {42, null, ...}
    s.Bytes({13, 2});                                                       // ... two more nulls
    s.Byte(17).Int32(5).Int32(2).Byte(6).Int32(6).String("x").Null().End(); // string[] {"x", null}
    auto g = Read(s);
    const ArrayData& p = *g->root->Member("p")->obj->array;
    ASSERT_EQ(p.elements.Count(), 3u);
    EXPECT_EQ(p.element.bin, BinType::Primitive);
    EXPECT_EQ(p.elements.At(2).i, 3);
    const ArrayData& o = *g->root->Member("o")->obj->array;
    ASSERT_EQ(o.elements.Count(), 4u);
    EXPECT_TRUE(o.elements.At(0).IsPrim(Prim::Int32));
    EXPECT_EQ(o.elements.At(0).i, 42);
    EXPECT_TRUE(o.elements.At(1).IsNull());
    EXPECT_TRUE(o.elements.At(3).IsNull());
    const ArrayData& str = *g->root->Member("s")->obj->array;
    EXPECT_EQ(str.elements.At(0).obj->text, "x");
    EXPECT_TRUE(str.elements.At(1).IsNull());
}

TEST(NrbfReader, BinaryArrayRectangularJaggedOffset) {
    StreamBytes s;
    s.Header().Library(2, "Lib");
    s.Byte(5).Int32(1).String("Arrays").Int32(3).String("rect").String("jag").String("off").Bytes({2, 2, 2}).Int32(2);
    s.Ref(3).Ref(4).Ref(6);
    // int[2,3] as BinaryArray Rectangular of primitives
    s.Byte(7).Int32(3).Byte(2).Int32(2).Int32(2).Int32(3).Byte(0).Byte(8);
    for (int i = 0; i < 6; ++i) s.Int32(i * 10);
    // int[][] jagged: one element referring to an int[] array
    s.Byte(7).Int32(4).Byte(1).Int32(1).Int32(1).Byte(7).Byte(8).Ref(5);
    s.Byte(15).Int32(5).Int32(1).Byte(8).Int32(99);
    // object[] with lower bound 5 (SingleOffset)
    s.Byte(7).Int32(6).Byte(3).Int32(1).Int32(2).Int32(5).Byte(2).Byte(8).Byte(1).Byte(1).Null();
    s.End();
    auto g = Read(s);
    const ArrayData& r = *g->root->Member("rect")->obj->array;
    EXPECT_EQ(r.shape, ArrayShape::Rectangular);
    EXPECT_EQ(r.lengths, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(r.elements.At(5).i, 50);
    const ArrayData& j = *g->root->Member("jag")->obj->array;
    EXPECT_EQ(j.shape, ArrayShape::Jagged);
    EXPECT_EQ(j.elements.At(0).obj->array->elements.At(0).i, 99);
    const ArrayData& o = *g->root->Member("off")->obj->array;
    EXPECT_EQ(o.shape, ArrayShape::SingleOffset);
    EXPECT_EQ(o.lowerBounds, (std::vector<int32_t>{5}));
    EXPECT_TRUE(o.elements.At(0).b);
}

TEST(NrbfReader, UntypedMembersCharAndDecimal) {
    // ClassWithMembers (no types): every value is a record, primitives as MemberPrimitiveTyped.
    StreamBytes s;
    s.Header().Library(2, "Lib");
    s.Byte(3).Int32(1).String("Loose").Int32(3).String("c").String("d").String("n").Int32(2);
    s.Byte(8).Byte(3).Bytes({0xe2, 0x82, 0xac});  // Char U+20AC
    s.Byte(8).Byte(5).String("-12.50");           // Decimal as text
    s.Null().End();
    auto g = Read(s);
    EXPECT_FALSE(g->root->cls->hasTypes);
    EXPECT_EQ(g->root->Member("c")->i, 0x20ac);
    ASSERT_TRUE(g->root->Member("d")->IsPrim(Prim::Decimal));
    EXPECT_EQ(g->root->Member("d")->obj->text, "-12.50");
    EXPECT_TRUE(g->root->Member("n")->IsNull());
}

TEST(NrbfReader, SystemClassAndLibraryBeforeNestedRecord) {
    StreamBytes s;
    s.Header();
    s.Byte(4).Int32(1).String("System.Holder").Int32(1).String("v").Byte(2);
    s.Library(7, "Other");  // a library record may come right before the nested record using it
    s.PrimitiveClass(-2, "Thing", 7, {{"value__", 8}}).Int32(5).End();
    auto g = Read(s);
    EXPECT_TRUE(g->root->cls->system);
    EXPECT_EQ(g->root->Member("v")->obj->cls->library, "Other");
}

TEST(NrbfReader, TrailingBytesAfterEndAreIgnored) {
    StreamBytes s;
    s.Header().Library(2, "Lib").PrimitiveClass(1, "A", 2, {{"x", 8}}).Int32(1).End();
    s.Bytes({0xde, 0xad, 0xbe, 0xef, 0x00, 0x05});
    EXPECT_EQ(Read(s)->root->Member("x")->i, 1);
}

TEST(NrbfReader, HugeNullRunIsCheap) {
    // object[int.MaxValue] that is all nulls: five bytes of nulls, no gigabytes of memory.
    StreamBytes s;
    s.Header().Byte(16).Int32(1).Int32(0x7fffffff).Byte(14).Int32(0x7fffffff).End();
    auto g = Read(s);
    EXPECT_EQ(g->root->array->elements.Count(), 0x7fffffffu);
    EXPECT_TRUE(g->root->array->elements.Items().empty());
    EXPECT_TRUE(g->root->array->elements.At(123456789).IsNull());
}

// The writer reproduces streams written in its own record forms.
TEST(NrbfWriter, RewritesStreamsOfItsOwnForms) {
    StreamBytes s;
    s.Header().Library(2, "Lib");
    s.Byte(5).Int32(1).String("Mixed").Int32(4).String("n").String("s").String("list").String("kind");
    s.Bytes({0, 1, 2, 4}).Byte(8).String("Kind").Int32(2).Int32(2);
    s.Int32(7);
    s.Byte(6).Int32(3).String("hello");
    s.Ref(4);
    s.PrimitiveClass(-5, "Kind", 2, {{"value__", 8}}).Int32(1);
    s.Byte(16).Int32(4).Int32(300).Byte(6).Int32(6).String("a").Byte(14).Int32(299).End();
    auto g = Read(s);
    std::vector<uint8_t> again = Writer::Write(*g);
    EXPECT_EQ(again, s.bytes);
}

TEST(NrbfWriter, RefusesANestedValueThatContainsItself) {
    // Readable: a nested record whose member refers back to it. Writing it inline would not end.
    StreamBytes s;
    s.Header().Library(2, "Lib");
    s.Byte(5).Int32(1).String("Holder").Int32(1).String("v").Byte(2).Int32(2);
    s.Byte(5).Int32(-2).String("Loop").Int32(1).String("me").Byte(2).Int32(2).Ref(-2).End();
    auto g = Read(s);
    const Object* loop = g->root->Member("v")->obj;
    EXPECT_EQ(loop->Member("me")->obj, loop);
    EXPECT_THROW(Writer::Write(*g), std::invalid_argument);
}

TEST(NrbfWriter, RefusesMismatchedPrimitive) {
    Graph g;
    ClassInfo* c = g.NewClass();
    c->name = "A";
    c->library = "Lib";
    c->memberNames = {"x"};
    c->memberTypes = {TypeSpec::Primitive(Prim::Int32)};
    g.root = g.NewInstance(c);
    g.root->members[0] = Value::Single(1.0f);
    EXPECT_THROW(Writer::Write(g), std::invalid_argument);
}

}  // namespace
