// NetList follows List<T> in what a stream shows: capacity, count, counter and slots.
#include <gtest/gtest.h>

#include "engine/files/NetList.h"

using eng::NetList;

namespace {

enum class Key : int32_t { A, B, C, D, E };

struct Record {
    int value = 0;
    bool operator==(const Record&) const = default;
};

TEST(NetList, CapacityGrowsFromFourByDoubling) {
    NetList<Key> l;
    EXPECT_EQ(l.Capacity(), 0);
    std::vector<int> seen;
    for (int i = 0; i < 17; ++i) {
        l.Add(Key(i % 5));
        seen.push_back(l.Capacity());
    }
    EXPECT_EQ(seen, (std::vector<int>{4, 4, 4, 4, 8, 8, 8, 8, 16, 16, 16, 16, 16, 16, 16, 16, 32}));
    EXPECT_EQ(l.Count(), 17);
    EXPECT_EQ(l.Version(), 17);
}

TEST(NetList, InitialCapacityIsKept) {
    NetList<Key> l(10);
    EXPECT_EQ(l.Capacity(), 10);
    for (int i = 0; i < 11; ++i) l.Add(Key::A);
    EXPECT_EQ(l.Capacity(), 20);
    EXPECT_EQ(NetList<Key>(0).Capacity(), 0);
}

TEST(NetList, EveryChangeCountsOnce) {
    NetList<Key> l;
    l.Add(Key::A);
    l.Add(Key::B);
    l.Insert(0, Key::C);
    l.Set(1, Key::D);
    EXPECT_TRUE(l.Remove(Key::B));
    EXPECT_FALSE(l.Remove(Key::E));  // nothing removed: not a change
    l.RemoveAt(0);
    l.Clear();
    l.Clear();  // clearing an empty list still counts, as List<T>.Clear does
    EXPECT_EQ(l.Version(), 8);
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.Capacity(), 4);
}

TEST(NetList, ValueSlotsKeepStaleValuesRecordSlotsEmpty) {
    NetList<Key> keys;
    for (Key k : {Key::A, Key::B, Key::C, Key::D, Key::E}) keys.Add(k);
    keys.RemoveAt(0);
    EXPECT_EQ(*keys.Slot(4), Key::E);  // List<T> of values does not clear the freed slot
    keys.Clear();
    EXPECT_EQ(*keys.Slot(0), Key::B);
    EXPECT_EQ(*keys.Slot(7), Key::A);  // beyond the old elements: zero

    NetList<Record> records;
    records.Add({1});
    records.Add({2});
    records.RemoveAt(0);
    EXPECT_EQ(records.Capacity(), 4);
    EXPECT_FALSE(records.Slot(1).has_value());
    EXPECT_EQ(records.Slot(0)->value, 2);
}

TEST(NetList, GrowthDropsStaleValues) {
    NetList<Key> l;
    for (int i = 0; i < 4; ++i) l.Add(Key::E);
    l.RemoveAt(3);
    l.RemoveAt(2);
    l.Add(Key::B);
    l.Add(Key::C);
    l.Add(Key::D);  // grows to 8: the new array holds only the elements
    EXPECT_EQ(l.Capacity(), 8);
    for (int i = 5; i < 8; ++i) EXPECT_EQ(*l.Slot(i), Key::A);
}

TEST(NetList, ElementAccessAndEquality) {
    NetList<Record> a{{1}, {2}, {3}};
    a[1].value = 20;  // a field change through a reference is not a modification of the list
    EXPECT_EQ(a.Version(), 3);
    NetList<Record> b(16);
    for (auto& r : a) b.Add(r);
    EXPECT_EQ(a, b);  // equality looks at elements only
    EXPECT_THROW(a.At(3), std::out_of_range);
    EXPECT_THROW(a.RemoveAt(-1), std::out_of_range);
    auto it = a.erase(a.begin());
    EXPECT_EQ(it->value, 20);
    EXPECT_EQ(a.size(), 2u);
}

TEST(NetList, FromSlotsChecksItsState) {
    auto l = NetList<Key>::FromSlots({Key::A, Key::B, Key::C, Key::D}, 2, 4, 9);
    EXPECT_EQ(l.Count(), 2);
    EXPECT_EQ(l.Version(), 9);
    EXPECT_EQ(*l.Slot(3), Key::D);
    EXPECT_THROW(NetList<Key>::FromSlots({Key::A}, 2, 1, 0), std::out_of_range);
    EXPECT_THROW(NetList<Key>::FromSlots({Key::A}, 1, 4, 0), std::out_of_range);
    EXPECT_NO_THROW(NetList<Record>::FromSlots({{1}}, 1, 1000, 0));  // records keep only their elements
}

}  // namespace
