/*
 * Converts a SaveData record into a graph of typed objects and back; the NRBF writer and reader
 * turn that graph into bytes and bytes into it. On the way out, GraphBuilder declares each class
 * once and fills members by position, so the order of declaration fixes the layout. On the way in,
 * members are looked up by name, and each helper checks the exact type it needs and throws a
 * SaveDataError that carries the path to the member. What a plain list cannot express, a null list
 * or a null weapon slot, travels in SaveData::nulls, and both directions have to agree on it.
 */
#include "game/core/SaveDataNrbf.h"

#include <algorithm>
#include <map>

#include "engine/files/NrbfReader.h"
#include "engine/files/NrbfWriter.h"

using eng::nrbf::ArrayData;
using eng::nrbf::ClassInfo;
using eng::nrbf::Graph;
using eng::nrbf::Object;
using eng::nrbf::Prim;
using eng::nrbf::TypeSpec;
using eng::nrbf::Value;

namespace {

// Ends at the brackets that open the element type. ListName completes it to the full class name
// for writing, while ListOf compares only up to the comma after the element, which leaves the
// library open.
const std::string kListPrefix = "System.Collections.Generic.List`1[[";

// ---------- SaveData -> graph ----------

class GraphBuilder {
public:
    // The library name is recorded for each of the game's classes and also goes into the full name
    // of each list type.
    explicit GraphBuilder(const std::string& lib) : library(lib), g(std::make_unique<Graph>()) {}

    // Good for one call only: it gives the graph away, and the maps then still hold plain pointers
    // into a graph the builder no longer owns.
    std::unique_ptr<Graph> Build(const SaveData& s) {
        ClassInfo* c = g->NewClass();
        c->name = "SaveData";
        c->library = library;
        // Adds name and type together so that the two vectors stay parallel. The n-th call here
        // belongs to m[n-1] below: skinProgress is the sixth call and is filled as m[5]. Inserting
        // or moving a member means renumbering the assignments too.
        auto member = [&](const char* name, TypeSpec t) {
            c->memberNames.push_back(name);
            c->memberTypes.push_back(std::move(t));
        };
        member("level", TypeSpec::Primitive(Prim::Int32));
        member("roomType", EnumType("RoomType"));
        member("roomIndex", TypeSpec::Primitive(Prim::Int32));
        member("interstitialCounter", TypeSpec::Primitive(Prim::Single));
        member("chestKeyCount", TypeSpec::Primitive(Prim::Int32));
        member("skinProgress", TypeSpec::Primitive(Prim::Single));
        member("ownedCharacters", TypeSpec::SystemClass(ListName("CharacterKey")));
        member("ownedWeapons", TypeSpec::SystemClass(ListName("OwnedWeapon")));
        member("coins", TypeSpec::Primitive(Prim::Int32));
        member("skinRewardWeapon", EnumType("WeaponKey"));
        member("weaponsUnlockableByAd", TypeSpec::SystemClass(ListName("WeaponKey")));
        member("charactersUnlockableByAd", TypeSpec::SystemClass(ListName("CharacterKey")));
        member("weaponsPurchasedByCoins", TypeSpec::Primitive(Prim::Int32));
        member("charactersPurchasedByCoins", TypeSpec::Primitive(Prim::Int32));
        member("recentBoughtCharacter", EnumType("CharacterKey"));
        member("replaceCharacterSkin", TypeSpec::Primitive(Prim::Boolean));
        member("hapticEnabled", TypeSpec::Primitive(Prim::Boolean));
        member("soundEnabled", TypeSpec::Primitive(Prim::Boolean));

        // The instance is made once the class is complete, because the assignments index m[0] to
        // m[17] directly and add no entries themselves.
        Object* root = g->NewInstance(c);
        auto& m = root->members;
        m[0] = Value::Int32(s.level);
        m[1] = Enum("RoomType", int32_t(s.roomType));
        m[2] = Value::Int32(s.roomIndex);
        m[3] = Value::Single(s.interstitialCounter);
        m[4] = Value::Int32(s.chestKeyCount);
        m[5] = Value::Single(s.skinProgress);
        // The null flag wins over the list: when it is set, whatever ownedCharacters holds is not
        // written.
        m[6] = EnumList("CharacterKey", s.nulls.ownedCharacters ? nullptr : &s.ownedCharacters);
        m[7] = s.nulls.ownedWeapons ? Value::Null() : WeaponList(s.ownedWeapons, s.nulls.ownedWeaponSlots);
        m[8] = Value::Int32(s.coins);
        m[9] = Enum("WeaponKey", int32_t(s.skinRewardWeapon));
        // An absent list is passed as a null pointer and written as null, while a present but
        // empty one becomes a list object with _size 0, so the two stay distinct when read back.
        m[10] = EnumList("WeaponKey", s.weaponsUnlockableByAd ? &*s.weaponsUnlockableByAd : nullptr);
        m[11] = EnumList("CharacterKey", s.charactersUnlockableByAd ? &*s.charactersUnlockableByAd : nullptr);
        m[12] = Value::Int32(s.weaponsPurchasedByCoins);
        m[13] = Value::Int32(s.charactersPurchasedByCoins);
        m[14] = Enum("CharacterKey", int32_t(s.recentBoughtCharacter));
        m[15] = Value::Bool(s.replaceCharacterSkin);
        m[16] = Value::Bool(s.hapticEnabled);
        m[17] = Value::Bool(s.soundEnabled);
        g->root = root;
        // The explicit move is needed because g is a member, not a local variable, and a
        // unique_ptr cannot be copied.
        return std::move(g);
    }

private:
    std::string library;
    std::unique_ptr<Graph> g;
    // Keyed by class name, for lists by the full name from ListName, so that all instances of a
    // type in one graph share a single class declaration.
    std::map<std::string, ClassInfo*> classes;
    // List<T>() and List<T>(0) share one static empty array per element type, so two empty lists
    // of one type refer to the same array object.
    std::map<std::string, Object*> emptyArrays;

    TypeSpec EnumType(const std::string& name) { return TypeSpec::Class(name, library); }

    // For the element WeaponKey and a library "Lib" this gives
    // "System.Collections.Generic.List`1[[WeaponKey, Lib]]".
    std::string ListName(const std::string& element) { return kListPrefix + element + ", " + library + "]]"; }

    // Returns the map's own entry, null for a name not seen before, and the caller fills it in
    // through the reference. References into a std::map survive later insertions, which WeaponList
    // needs: it holds one while Enum adds entries.
    ClassInfo*& Class(const std::string& name) { return classes[name]; }

    // Makes a new object for each value, even when equal values repeat; only the class is shared
    // between them.
    Value Enum(const std::string& type, int32_t v) {
        ClassInfo*& c = Class(type);
        if (!c) {
            c = g->NewClass();
            c->name = type;
            c->library = library;
            c->memberNames = {"value__"};
            c->memberTypes = {TypeSpec::Primitive(Prim::Int32)};
        }
        Object* o = g->NewInstance(c);
        o->nested = true;
        o->members[0] = Value::Int32(v);
        return Value::Ref(o);
    }

    // Leaves _items, member 0, unset: the caller makes the array, fills it and stores it there.
    // Size and version come from the caller so that a list that was read keeps its own.
    Object* NewList(const std::string& element, int32_t size, int32_t version) {
        ClassInfo*& c = Class(ListName(element));
        if (!c) {
            c = g->NewClass();
            c->name = ListName(element);
            c->system = true;
            c->memberNames = {"_items", "_size", "_version"};
            c->memberTypes = {TypeSpec::Class(element + "[]", library), TypeSpec::Primitive(Prim::Int32),
                              TypeSpec::Primitive(Prim::Int32)};
        }
        Object* list = g->NewInstance(c);
        list->members[1] = Value::Int32(size);
        list->members[2] = Value::Int32(version);
        return list;
    }

    // Sharing depends on capacity, not on count: an emptied list that still has capacity 4 gets an
    // array of its own. With capacity 0, ownedCharacters and charactersUnlockableByAd refer to one
    // array, and a list of WeaponKey refers to another.
    Object* ItemsArray(const std::string& element, int32_t capacity) {
        if (capacity == 0) {
            Object*& shared = emptyArrays[element];
            if (!shared) shared = g->NewArray(TypeSpec::Class(element, library), 0);
            return shared;
        }
        return g->NewArray(TypeSpec::Class(element, library), capacity);
    }

    // Writes a list of enumeration values, or null for a null pointer. The elements are values, so
    // each slot of the array needs an object, also those past the count.
    template <class E>
    Value EnumList(const std::string& element, const eng::NetList<E>* l) {
        if (!l) return Value::Null();
        Object* list = NewList(element, l->Count(), l->Version());
        Object* items = ItemsArray(element, l->Capacity());
        auto& slots = items->array->elements.Items();
        // Runs to the capacity and not to the count, so left-over slots keep their values. A list
        // with count 1 and capacity 4 writes four enumeration objects and _size 1. At capacity 0
        // the loop does nothing, which leaves the shared empty array untouched.
        for (int32_t i = 0; i < l->Capacity(); ++i) slots[size_t(i)] = Enum(element, int32_t(*l->Slot(i)));
        list->members[0] = Value::Ref(items);
        return Value::Ref(list);
    }

    // Expects nullSlots in ascending order, since it is searched with binary_search; WeaponListOf
    // collects the indices that way.
    Value WeaponList(const eng::NetList<OwnedWeapon>& l, const std::vector<int32_t>& nullSlots) {
        Object* list = NewList("OwnedWeapon", l.Count(), l.Version());
        Object* items = ItemsArray("OwnedWeapon", l.Capacity());
        // Slots beyond the count are null: keep only the elements (a sparse array).
        items->array->elements.MakeSparse(uint64_t(l.Capacity()));
        // Declared even when the list turns out to hold no weapon. The reference stays valid while
        // the loop below adds WeaponKey to the same map.
        ClassInfo*& c = Class("OwnedWeapon");
        if (!c) {
            c = g->NewClass();
            c->name = "OwnedWeapon";
            c->library = library;
            c->memberNames = {"key", "tier"};
            c->memberTypes = {EnumType("WeaponKey"), TypeSpec::Primitive(Prim::Int32)};
        }
        for (int32_t i = 0; i < l.Count(); ++i) {
            if (std::binary_search(nullSlots.begin(), nullSlots.end(), i)) continue;  // stays null
            Object* w = g->NewInstance(c);
            w->members[0] = Enum("WeaponKey", int32_t(l[size_t(i)].key));
            w->members[1] = Value::Int32(l[size_t(i)].tier);
            items->array->elements.Set(uint64_t(i), Value::Ref(w));
        }
        list->members[0] = Value::Ref(items);
        return Value::Ref(list);
    }
};

// ---------- graph -> SaveData ----------

[[noreturn]] void Bad(const std::string& where, const std::string& what) {
    // Because this always throws, callers carry on after a failed check without a return of their
    // own. Only member errors come through here; a wrong root object is reported separately as
    // NotSaveData.
    throw SaveDataError(SaveDataError::Kind::BadMember, where + ": " + what);
}

// Names what was found instead of the expected type, for use inside an error message.
std::string Describe(const Value& v) {
    switch (v.kind) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Prim: return std::string("a value of type ") + eng::nrbf::PrimName(v.prim);
    case Value::Kind::Ref:
        switch (v.obj->kind) {
        case Object::Kind::Class: {
            std::string name = v.obj->cls->name.substr(0, 100);
            for (char& ch : name)
                if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7f) ch = '?';
            return "an object of class '" + name + "'";
        }
        case Object::Kind::Array: return "an array";
        case Object::Kind::String: return "a string";
        }
        break;
    case Value::Kind::Pending: break;
    }
    return "an unresolved reference";
}

// For members that must be there. The reference points into the graph, so it must not outlive it.
// Members that may be missing are fetched with Object::Member instead, which gives a null pointer.
const Value& Member(const Object& o, const std::string& where, const std::string& name) {
    const Value* v = o.Member(name);
    if (!v) Bad(where, "has no member '" + name + "'");
    return *v;
}

// The type must match exactly: an Int16 or Int64 is refused even when its value would fit. Ranges
// are not checked here; RepairSaveData clamps them later.
int32_t Int32Of(const Value& v, const std::string& where) {
    if (!v.IsPrim(Prim::Int32)) Bad(where, "expected an Int32, found " + Describe(v));
    return int32_t(v.i);
}

float SingleOf(const Value& v, const std::string& where) {
    if (!v.IsPrim(Prim::Single)) Bad(where, "expected a Single, found " + Describe(v));
    return v.f;
}

bool BoolOf(const Value& v, const std::string& where) {
    if (!v.IsPrim(Prim::Boolean)) Bad(where, "expected a Boolean, found " + Describe(v));
    return v.b;
}

// An enumeration value: a nested object of the enumeration's class with one Int32 `value__` (as
// the formatter writes it), or a bare Int32. Any 32-bit value is kept, also one outside the names
// (a file from a later version); the game skips or repairs what it does not know.
template <class E>
E EnumOf(const Value& v, const std::string& where) {
    // The class name is chosen at compile time, and any type other than the first two counts as
    // CharacterKey, so a further enumeration needs a branch of its own.
    const char* type = nullptr;
    if constexpr (std::is_same_v<E, RoomType>) type = "RoomType";
    else if constexpr (std::is_same_v<E, WeaponKey>) type = "WeaponKey";
    else type = "CharacterKey";
    int64_t raw = 0;
    if (v.IsPrim(Prim::Int32)) {
        raw = v.i;
    } else if (v.IsRef() && v.obj->IsClass(type)) {
        // The path grows with each step down, so a mistyped value is reported as
        // "SaveData.roomType.value__".
        raw = Int32Of(Member(*v.obj, where, "value__"), where + ".value__");
    } else {
        Bad(where, std::string("expected a ") + type + ", found " + Describe(v));
    }
    return E(int32_t(raw));
}

// Called for slots that are not null; WeaponListOf deals with null ones first. An error in the
// fourth weapon's tier names "SaveData.ownedWeapons[3].tier".
OwnedWeapon WeaponOf(const Value& v, const std::string& where) {
    if (!v.IsRef() || !v.obj->IsClass("OwnedWeapon")) Bad(where, "expected an OwnedWeapon, found " + Describe(v));
    OwnedWeapon w;
    w.key = EnumOf<WeaponKey>(Member(*v.obj, where, "key"), where + ".key");
    w.tier = Int32Of(Member(*v.obj, where, "tier"), where + ".tier");
    return w;
}

// A List<T>: its _items array, _size and _version, checked against each other.
struct ListParts {
    // Borrowed from the graph, so a ListParts is usable only as long as the graph exists.
    const ArrayData* items;
    int32_t size;
    int32_t capacity;
    int32_t version;
};

// A null list has to be handled before this call, because here it counts as a type error.
ListParts ListOf(const Value& v, const std::string& where, const std::string& element) {
    // The closing comma makes the element name match as a whole, so a longer name that merely
    // begins with it is refused.
    const std::string prefix = kListPrefix + element + ",";
    if (!v.IsRef() || v.obj->kind != Object::Kind::Class || v.obj->cls->name.compare(0, prefix.size(), prefix) != 0)
        Bad(where, "expected a List of " + element + ", found " + Describe(v));
    const Object& list = *v.obj;
    const Value& items = Member(list, where, "_items");
    if (!items.IsRef() || items.obj->kind != Object::Kind::Array || items.obj->array->lengths.size() != 1)
        Bad(where + "._items", "expected a one-dimensional array, found " + Describe(items));
    ListParts p{};
    p.items = items.obj->array.get();
    p.capacity = p.items->lengths[0];
    p.size = Int32Of(Member(list, where, "_size"), where + "._size");
    p.version = Int32Of(Member(list, where, "_version"), where + "._version");
    // From here on 0 <= size <= capacity holds, which also rules out a negative capacity, so
    // callers can cast both to unsigned types and index below size. A _size of 5 over an array of
    // 4 throws.
    if (p.size < 0 || p.size > p.capacity)
        Bad(where, "_size " + std::to_string(p.size) + " is outside the array's 0.." + std::to_string(p.capacity));
    return p;
}

// Gives nullopt for a null list and leaves its meaning to the caller: a flag for ownedCharacters,
// an absent list for the two ad lists.
template <class E>
std::optional<eng::NetList<E>> EnumListOf(const Value& v, const std::string& where, const std::string& element) {
    if (v.IsNull()) return std::nullopt;
    ListParts p = ListOf(v, where, element);
    // Slots of a list of values are never null, so the array holds all of them: its length is
    // bounded by the stream's size.
    const auto& e = p.items->elements;
    // Compares the stored entries with the declared length, since a sparse array stores fewer. It
    // has to come before the reserve below, which would otherwise allocate for whatever length the
    // file declares.
    if (e.Items().size() != uint64_t(p.capacity)) Bad(where, "a slot of the list is null");
    std::vector<E> slots;
    slots.reserve(size_t(p.capacity));
    // Reads the slots past _size as well, so that writing the record again gives the same array.
    e.ForEach([&](uint64_t i, const Value& x) {
        slots.push_back(EnumOf<E>(x, where + "[" + std::to_string(i) + "]"));
    });
    return eng::NetList<E>::FromSlots(std::move(slots), p.size, p.capacity, p.version);
}

// The owned weapons; the indices of null elements go to *nullSlots (a default entry stands there).
eng::NetList<OwnedWeapon> WeaponListOf(const Value& v, const std::string& where, std::vector<int32_t>* nullSlots) {
    ListParts p = ListOf(v, where, "OwnedWeapon");
    std::vector<OwnedWeapon> items;
    // Reserves no more than the entries actually stored, as a sparse array can declare a far
    // greater length; the vector grows if null elements need more room.
    items.reserve(std::min<size_t>(size_t(p.size), p.items->elements.Items().size()));
    // Unlike the enumeration lists, this stops at _size: slots beyond it are not carried over and
    // are written as null again.
    for (int32_t i = 0; i < p.size; ++i) {
        std::string at = where + "[" + std::to_string(i) + "]";
        Value x = p.items->elements.At(uint64_t(i));
        if (x.IsNull()) {
            // The default entry keeps later weapons at their own index: [A, null, B] gives three
            // items with B at 2, and nullSlots {1}. Going upwards leaves the indices sorted, as
            // WeaponList requires.
            nullSlots->push_back(i);
            items.push_back(OwnedWeapon{});
            continue;
        }
        items.push_back(WeaponOf(x, at));
    }
    return eng::NetList<OwnedWeapon>::FromSlots(std::move(items), p.size, p.capacity, p.version);
}

}  // namespace

std::unique_ptr<Graph> SaveDataToGraph(const SaveData& data, const std::string& library) {
    return GraphBuilder(library).Build(data);
}

std::vector<uint8_t> SaveDataToBytes(const SaveData& data, const std::string& library) {
    // The graph is a temporary that lives until Write has returned.
    return eng::nrbf::Writer::Write(*SaveDataToGraph(data, library));
}

// Stops at the first member that does not fit, so a caller gets either a complete record or an
// exception. Members with names not asked for here are ignored.
SaveData SaveDataFromGraph(const Graph& graph) {
    const Object* root = graph.root;
    if (!root || !root->IsClass("SaveData")) {
        Value r = Value::Ref(const_cast<Object*>(root));
        throw SaveDataError(SaveDataError::Kind::NotSaveData, "the root object is " + Describe(r) + ", not a SaveData");
    }
    const Object& o = *root;
    auto at = [](const char* name) { return std::string("SaveData.") + name; };
    // Fetches a member that must exist; at builds the matching path for messages.
    auto m = [&](const char* name) -> const Value& { return Member(o, "SaveData", name); };
    SaveData s;
    s.level = Int32Of(m("level"), at("level"));
    s.roomType = EnumOf<RoomType>(m("roomType"), at("roomType"));
    s.roomIndex = Int32Of(m("roomIndex"), at("roomIndex"));
    s.interstitialCounter = SingleOf(m("interstitialCounter"), at("interstitialCounter"));
    s.chestKeyCount = Int32Of(m("chestKeyCount"), at("chestKeyCount"));
    s.skinProgress = SingleOf(m("skinProgress"), at("skinProgress"));
    // ownedCharacters is not an optional in the record, so a null list is remembered as a flag and
    // the list itself keeps its default.
    auto characters = EnumListOf<CharacterKey>(m("ownedCharacters"), at("ownedCharacters"), "CharacterKey");
    if (characters) s.ownedCharacters = std::move(*characters);
    else s.nulls.ownedCharacters = true;
    if (m("ownedWeapons").IsNull()) s.nulls.ownedWeapons = true;
    else s.ownedWeapons = WeaponListOf(m("ownedWeapons"), at("ownedWeapons"), &s.nulls.ownedWeaponSlots);
    s.coins = Int32Of(m("coins"), at("coins"));
    s.skinRewardWeapon = EnumOf<WeaponKey>(m("skinRewardWeapon"), at("skinRewardWeapon"));
    // Older files have no such members at all; both mean an absent list.
    if (const Value* v = o.Member("weaponsUnlockableByAd"))
        s.weaponsUnlockableByAd = EnumListOf<WeaponKey>(*v, at("weaponsUnlockableByAd"), "WeaponKey");
    if (const Value* v = o.Member("charactersUnlockableByAd"))
        s.charactersUnlockableByAd = EnumListOf<CharacterKey>(*v, at("charactersUnlockableByAd"), "CharacterKey");
    s.weaponsPurchasedByCoins = Int32Of(m("weaponsPurchasedByCoins"), at("weaponsPurchasedByCoins"));
    s.charactersPurchasedByCoins = Int32Of(m("charactersPurchasedByCoins"), at("charactersPurchasedByCoins"));
    s.recentBoughtCharacter = EnumOf<CharacterKey>(m("recentBoughtCharacter"), at("recentBoughtCharacter"));
    s.replaceCharacterSkin = BoolOf(m("replaceCharacterSkin"), at("replaceCharacterSkin"));
    s.hapticEnabled = BoolOf(m("hapticEnabled"), at("hapticEnabled"));
    s.soundEnabled = BoolOf(m("soundEnabled"), at("soundEnabled"));
    return s;
}

// Turns the reader's FormatError into a SaveDataError of kind Unreadable, so callers need to catch
// just one type for bad content.
SaveData SaveDataFromBytes(std::span<const uint8_t> bytes) {
    std::unique_ptr<Graph> g;
    try {
        g = eng::nrbf::Reader::Read(bytes);
    } catch (const eng::nrbf::FormatError& e) {
        throw SaveDataError(SaveDataError::Kind::Unreadable, e.what());
    }
    return SaveDataFromGraph(*g);
}
