// Well-formed streams that are not a SaveData: each is refused with a clear message naming the
// member; values the format allows but the game cannot use as such are kept as stored; and
// cutting or corrupting a real save never crashes.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "SaveRecipe.h"
#include "engine/files/NrbfReader.h"
#include "engine/files/NrbfWriter.h"
#include "game/core/SaveDataNrbf.h"
#include "game/core/SaveFile.h"

using namespace eng::nrbf;
using namespace savetest;

namespace {

// The mutations rely on this shape: nine starting weapons in an array of 16, one character in an
// array of 4, one weapon in the first ad list, and a second ad list that is present but empty.
SaveData Sample() {
    SaveData s = FirstLaunchSaveData();
    s.weaponsUnlockableByAd.emplace();
    s.weaponsUnlockableByAd->Add(WeaponKey::Cake);
    s.charactersUnlockableByAd.emplace();
    return s;
}

// Follows one reference, so nested calls walk a path such as root, ownedWeapons, _items. The
// member must exist, because the result of Member is dereferenced unchecked.
Object* MemberObject(Object* o, const std::string& name) { return o->Member(name)->obj; }

// Gives a member of the root another declared type and value (a new description of SaveData).
void Retype(Graph& g, const std::string& member, TypeSpec type, Value v) {
    // The description is copied before the change, so the one the root had stays as it was. Type
    // and value are replaced together, which keeps the written stream consistent: the fault is in
    // the meaning, not in the encoding.
    auto* c = g.NewClass();
    *c = *g.root->cls;
    c->memberTypes[size_t(c->Find(member))] = std::move(type);
    g.root->cls = c;
    *g.root->Member(member) = v;
}

// message is the expected start of the error text, not the whole of it. Several entries stop
// inside a generic type name, just before the part that holds the library name.
struct Mutation {
    const char* name;
    std::function<void(Graph&)> change;
    SaveDataError::Kind kind;
    const char* message;
};

std::vector<Mutation> Mutations() {
    using K = SaveDataError::Kind;
    return {
        {"root is a list", [](Graph& g) { g.root = MemberObject(g.root, "ownedWeapons"); }, K::NotSaveData,
         "the root object is an object of class 'System.Collections.Generic.List`1[[OwnedWeapon"},
        {"root is an array",
         [](Graph& g) { g.root = MemberObject(MemberObject(g.root, "ownedWeapons"), "_items"); }, K::NotSaveData,
         "the root object is an array, not a SaveData"},
        {"level is a float", [](Graph& g) { Retype(g, "level", TypeSpec::Primitive(Prim::Single), Value::Single(1)); }, K::BadMember,
         "SaveData.level: expected an Int32, found a value of type Single"},
        {"coins is null", [](Graph& g) { Retype(g, "coins", TypeSpec::Object(), Value::Null()); }, K::BadMember,
         "SaveData.coins: expected an Int32, found null"},
        {"soundEnabled is an int", [](Graph& g) { Retype(g, "soundEnabled", TypeSpec::Primitive(Prim::Int32), Value::Int32(1)); }, K::BadMember,
         "SaveData.soundEnabled: expected a Boolean, found a value of type Int32"},
        {"skinProgress is a string", [](Graph& g) { Retype(g, "skinProgress", TypeSpec::String(), Value::Ref(g.NewString("50"))); },
         K::BadMember, "SaveData.skinProgress: expected a Single, found a string"},
        {"enum of the wrong class",
         [](Graph& g) { *g.root->Member("skinRewardWeapon") = *g.root->Member("roomType"); }, K::BadMember,
         "SaveData.skinRewardWeapon: expected a WeaponKey, found an object of class 'RoomType'"},
        {"member missing",
         [](Graph& g) {
             // The value stays in its place and just its name changes, so the stream still reads
             // well and the lookup of 'coins' by name is what fails. Index 8 must remain the
             // position of coins in the class.
             auto* c = g.NewClass();
             *c = *g.root->cls;
             c->memberNames[8] = "money";
             g.root->cls = c;
         },
         K::BadMember, "SaveData: has no member 'coins'"},
        {"list refers to the root (cycle)",
         [](Graph& g) { *g.root->Member("ownedWeapons") = Value::Ref(g.root); }, K::BadMember,
         "SaveData.ownedWeapons: expected a List of OwnedWeapon, found an object of class 'SaveData'"},
        {"list of the wrong element type",
         [](Graph& g) { *g.root->Member("ownedWeapons") = *g.root->Member("ownedCharacters"); }, K::BadMember,
         "SaveData.ownedWeapons: expected a List of OwnedWeapon, found an object of class "
         "'System.Collections.Generic.List`1[[CharacterKey"},
        {"items refer to the list itself (cycle)",
         [](Graph& g) {
             // A reader that followed _items without checking what it refers to would come back to
             // the same list.
             Object* l = MemberObject(g.root, "ownedCharacters");
             *l->Member("_items") = Value::Ref(l);
         },
         K::BadMember, "SaveData.ownedCharacters._items: expected a one-dimensional array, found an object"},
        {"size above capacity",
         [](Graph& g) { *MemberObject(g.root, "ownedWeapons")->Member("_size") = Value::Int32(17); }, K::BadMember,
         "SaveData.ownedWeapons: _size 17 is outside the array's 0..16"},
        {"negative size",
         [](Graph& g) { *MemberObject(g.root, "ownedCharacters")->Member("_size") = Value::Int32(-1); }, K::BadMember,
         "SaveData.ownedCharacters: _size -1 is outside the array's 0..4"},
        {"weapon of the wrong class",
         [](Graph& g) {
             Object* items = MemberObject(MemberObject(g.root, "ownedWeapons"), "_items");
             auto& e = items->array->elements;
             // The root's own RoomType object is reused, so slot 2 refers to a valid object that
             // merely has the wrong class.
             Object* box = MemberObject(g.root, "roomType");
             ArrayElements copy;
             // The elements are rebuilt in a sparse copy of the same length: each visited slot is
             // carried over except slot 2, which gets the RoomType object.
             copy.MakeSparse(e.Count());
             e.ForEach([&](uint64_t i, const Value& v) { copy.Set(i, i == 2 ? Value::Ref(box) : v); });
             e = copy;
         },
         K::BadMember, "SaveData.ownedWeapons[2]: expected an OwnedWeapon, found an object of class 'RoomType'"},
        {"weapon tier is a bool",
         [](Graph& g) {
             Object* items = MemberObject(MemberObject(g.root, "ownedWeapons"), "_items");
             // Weapon 4 alone moves to the second description, and the others keep an Int32 tier.
             // The type must therefore be checked for each weapon, not once for the class name.
             Object* w = items->array->elements.At(4).obj;
             auto* c = g.NewClass();  // a second description of OwnedWeapon, with a Boolean tier
             *c = *w->cls;
             c->memberTypes[1] = TypeSpec::Primitive(Prim::Boolean);
             w->cls = c;
             *w->Member("tier") = Value::Bool(true);
         },
         K::BadMember, "SaveData.ownedWeapons[4].tier: expected an Int32, found a value of type Boolean"},
        {"null slot in a list of values",
         [](Graph& g) {
             // The list holds one weapon, so slot 3 lies beyond its count and is refused all the
             // same: slots of a value list cannot be null. In ownedWeapons, whose elements are
             // objects, null slots past the count are normal.
             Object* items = MemberObject(MemberObject(g.root, "weaponsUnlockableByAd"), "_items");
             items->array->elements.Items()[3] = Value::Null();
         },
         K::BadMember, "SaveData.weaponsUnlockableByAd: a slot of the list is null"},
    };
}

// Each mutation goes through bytes, so the reader sees what a file on disk would hold.
TEST(HostileSave, MutatedGraphsAreRefused) {
    for (const Mutation& m : Mutations()) {
        SCOPED_TRACE(m.name);
        // Each mutation gets a fresh graph, since change edits it in place and one fault must not
        // hide another.
        auto g = SaveDataToGraph(Sample());
        m.change(*g);
        std::vector<uint8_t> bytes = Writer::Write(*g);
        try {
            SaveDataFromBytes(bytes);
            ADD_FAILURE() << "accepted";
        } catch (const SaveDataError& e) {
            EXPECT_EQ(int(e.kind), int(m.kind)) << e.what();
            // rfind with position 0 matches at the start or not at all, which makes this a prefix
            // test.
            EXPECT_EQ(std::string(e.what()).rfind(m.message, 0), 0u) << "message: " << e.what();
        }
    }
}

// Streams .NET writes and reads without complaint: the reader keeps every value, the stream
// written back is the same bytes, and the repairs make a record the game can play.
TEST(HostileSave, ValuesTheFormatAllowsAreKeptAsStoredAndRepairedForPlay) {
    // check gets the record twice, as read and after RepairSaveData, because the two must differ
    // in some cases (null lists) and agree in others (unknown enumeration values).
    struct Kept {
        const char* name;
        std::function<void(Graph&)> change;
        std::function<void(const SaveData& stored, const SaveData& repaired)> check;
        bool formatterForm = true;  // in the record forms .NET writes, so written back byte for byte
    };
    const Kept cases[] = {
        {"room kind of a later version", [](Graph& g) { *MemberObject(g.root, "roomType")->Member("value__") = Value::Int32(9); },
         [](const SaveData& s, const SaveData& r) {
             // The repair leaves an unknown room kind alone, so saving again does not destroy a
             // value that another version understands.
             EXPECT_EQ(int32_t(s.roomType), 9);
             EXPECT_EQ(int32_t(r.roomType), 9) << "kept in the file";
         }},
        {"negative enumeration value as a bare Int32",
         [](Graph& g) { Retype(g, "recentBoughtCharacter", TypeSpec::Primitive(Prim::Int32), Value::Int32(-1)); },
         [](const SaveData& s, const SaveData&) { EXPECT_EQ(int32_t(s.recentBoughtCharacter), -1); }, false},
        {"unknown character in a list of values",
         [](Graph& g) {
             Object* items = MemberObject(MemberObject(g.root, "ownedCharacters"), "_items");
             // 24 is one past the last character, 23.
             items->array->elements.Items()[0] = Value::Int32(24);
         },
         [](const SaveData& s, const SaveData& r) {
             EXPECT_EQ(int32_t(s.ownedCharacters[0]), 24);
             EXPECT_EQ(int32_t(r.ownedCharacters[0]), 24);
         },
         false},
        {"null owned weapons", [](Graph& g) { *g.root->Member("ownedWeapons") = Value::Null(); },
         [](const SaveData& s, const SaveData& r) {
             // The null is remembered in nulls beside the list, which lets the writer give back a
             // null and not an empty list.
             EXPECT_TRUE(s.nulls.ownedWeapons);
             ASSERT_EQ(r.ownedWeapons.size(), 9u) << "the nine starting weapons";
             EXPECT_EQ(r.ownedWeapons[0].key, WeaponKey::Anvil);
         }},
        {"null owned characters", [](Graph& g) { *g.root->Member("ownedCharacters") = Value::Null(); },
         [](const SaveData& s, const SaveData& r) {
             EXPECT_TRUE(s.nulls.ownedCharacters);
             EXPECT_EQ(r.ownedCharacters, (eng::NetList<CharacterKey>{CharacterKey::Normal}));
         }},
        {"null weapon within the count",
         [](Graph& g) { *MemberObject(g.root, "ownedWeapons")->Member("_size") = Value::Int32(10); },
         [](const SaveData& s, const SaveData& r) {
             // Nine weapons with _size 10 bring the null in slot 9 inside the count. The record
             // keeps ten entries and notes index 9 as null; the repair then leaves nine and clears
             // the note.
             EXPECT_EQ(s.nulls.ownedWeaponSlots, std::vector<int32_t>{9});
             EXPECT_EQ(s.ownedWeapons.size(), 10u);
             EXPECT_EQ(r.ownedWeapons.size(), 9u) << "the null slot is dropped";
             EXPECT_FALSE(r.nulls.Any());
         }},
    };
    for (const Kept& k : cases) {
        SCOPED_TRACE(k.name);
        auto g = SaveDataToGraph(Sample());
        k.change(*g);
        const std::vector<uint8_t> bytes = Writer::Write(*g);
        SaveData stored;
        ASSERT_NO_THROW(stored = SaveDataFromBytes(bytes));
        const std::vector<uint8_t> again = SaveDataToBytes(stored);
        // Cases in another record form are still well-formed but come back in the writer's own
        // form, so for them just the values are compared, through the dumps below.
        if (k.formatterForm) {
            EXPECT_TRUE(again == bytes) << FirstDifference(again, bytes);
        }
        EXPECT_EQ(Dump(SaveDataFromBytes(again)), Dump(stored));
        // RepairSaveData changes its argument, so it works on a copy and check can still see the
        // stored record.
        SaveData repaired = stored;
        RepairSaveData(repaired);
        k.check(stored, repaired);
    }
}

TEST(HostileSave, EveryTruncationOfARealSaveIsUnreadable) {
    std::vector<uint8_t> bytes = SaveDataToBytes(Sample());
    // n runs from 0, the empty file, to one byte short of the whole save; the complete stream is
    // left out because it must load.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
        try {
            SaveDataFromBytes(cut);
            ADD_FAILURE() << "accepted a save cut to " << n << " bytes";
        } catch (const SaveDataError& e) {
            // The kind matters too: a cut stream has to fail as a stream, not as a record with a
            // bad member.
            EXPECT_EQ(e.kind, SaveDataError::Kind::Unreadable) << n << ": " << e.what();
        }
    }
}

TEST(HostileSave, CorruptedSavesLoadOrFailCleanly) {
    std::vector<uint8_t> base = SaveDataToBytes(Sample());
    // The fixed seed gives the same 3000 variants on each run, so a failure can be repeated.
    std::mt19937 rng(1222);
    int loaded = 0, refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> m = base;
        // Overwrites one to three bytes. Positions may repeat and a new byte may equal the old
        // one, so a round can leave the save unchanged.
        for (int e = 0, n = 1 + int(rng() % 3); e < n; ++e) m[rng() % m.size()] = uint8_t(rng());
        try {
            SaveData s = SaveDataFromBytes(m);
            ++loaded;
            // Whatever loads is a valid record that writes and reads back to itself.
            EXPECT_EQ(Dump(SaveDataFromBytes(SaveDataToBytes(s))), Dump(s));
        } catch (const SaveDataError&) {
            // Refusal means a SaveDataError; an exception of another type is not caught here and
            // fails the test.
            ++refused;
        }
    }
    // Both outcomes must occur, or the loop would have exercised just the refusals or just the
    // round trip.
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}

}  // namespace
