/*
 * Converts the player record to a JSON object and back. The writer keeps what plain JSON would
 * lose: unusual floats become strings, enumeration values without a name become numbers, and null
 * lists and null weapon slots stay null instead of turning empty. The reader starts from a default
 * record, overwrites the fields it finds, and throws a runtime_error naming the field when it
 * meets an unknown key or a value of the wrong kind. List capacity and modification counters are
 * not part of the JSON; lists are rebuilt entry by entry.
 */
#include "game/core/SaveDataJson.h"

#include <algorithm>
#include <charconv>

#include "engine/core/CharConv.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

using nlohmann::json;

namespace {

// Copies the bits instead of converting the value, so that NaN payloads and the sign of zero can
// be compared, which == on floats cannot do.
uint32_t BitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

float FromBits(uint32_t u) {
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// Always ten characters, \"0x\" and eight padded digits, the one length FloatFromJson accepts.
// 1.0f gives 0x3f800000.
std::string Hex(uint32_t u) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x", u);
    return buf;
}

// Picks the most readable form that still restores the same bits. JSON has no NaN or infinity, so
// these become strings; a NaN with any other bit pattern than 0x7fc00000, such as 0x7fc00001, is
// written in hex to keep its payload.
json FloatToJson(float f) {
    if (std::isnan(f)) return BitsOf(f) == 0x7fc00000u ? json("NaN") : json(Hex(BitsOf(f)));
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    // The shortest decimal that reads back to this float; checked, as JSON numbers pass through a double.
    char buf[64];
    // Printing the float's own shortest digits keeps the output short: 0.1f gives 0.1, where
    // widening it straight to double would give 0.10000000149011612.
    auto res = eng::ToChars(buf, buf + sizeof buf, f);
    double d = std::strtod(std::string(buf, res.ptr).c_str(), nullptr);
    // Compares bits, so -0 and 0 count as different; a decimal that does not come back exactly is
    // replaced by the hex form.
    if (BitsOf(float(d)) == BitsOf(f)) return d;
    return Hex(BitsOf(f));
}

// Being noreturn, it lets the converters below end in a call to it without returning a value. The
// field text carries the path, as in ownedWeapons[2].tier.
[[noreturn]] void Fail(const std::string& field, const std::string& what) {
    throw std::runtime_error("field '" + field + "': " + what);
}

float FloatFromJson(const json& v, const std::string& field) {
    if (v.is_number()) return float(v.get<double>());
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
        // from_chars takes no \"0x\" prefix for base 16, so parsing starts after it. The end
        // pointer must reach the end of the string, or a text like 0x12zz5678 would pass as 0x12.
        if (s.size() == 10 && s.compare(0, 2, "0x") == 0) {
            uint32_t u = 0;
            auto r = std::from_chars(s.data() + 2, s.data() + s.size(), u, 16);
            if (r.ec == std::errc() && r.ptr == s.data() + s.size()) return FromBits(u);
        }
    }
    Fail(field, "expected a number, \"NaN\", \"Infinity\", \"-Infinity\" or \"0x\" and 8 hex digits");
}

// Only JSON integers are accepted; 3.0 is a floating-point value to the library and fails.
int32_t IntFromJson(const json& v, const std::string& field) {
    if (v.is_number_integer()) {
        int64_t i = v.get<int64_t>();
        // The range is tested in 64 bits before narrowing: 2147483648 fails here instead of
        // wrapping to -2147483648.
        if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max()) return int32_t(i);
    } else if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        if (u <= uint64_t(std::numeric_limits<int32_t>::max())) return int32_t(u);
    }
    Fail(field, "expected a 32-bit integer");
}

bool BoolFromJson(const json& v, const std::string& field) {
    if (!v.is_boolean()) Fail(field, "expected true or false");
    return v.get<bool>();
}

// An enumeration value by name, or by number (any 32-bit value: a file may hold one that this
// version does not name).
template <class E>
E EnumFromJson(const json& v, const std::string& field) {
    // A string that is not a known name matches neither test and ends in Fail, which quotes the
    // value found.
    E e{};
    if (v.is_string() && eng::EnumFromName(v.get<std::string>(), e)) return e;
    if (v.is_number_integer() || v.is_number_unsigned()) return E(IntFromJson(v, field));
    Fail(field, "expected one of the value names or a 32-bit number, found " + v.dump());
}

// By name; a value without a name as its number.
template <class E>
json EnumToJson(E e) {
    // Values from 0 up to the count have names. Anything else, such as -1, goes out as a number,
    // which EnumFromJson accepts.
    const auto raw = int32_t(e);
    if (raw >= 0 && uint64_t(raw) < eng::EnumCount<E>()) return eng::EnumName(e);
    return raw;
}

template <class E>
json EnumListToJson(const eng::NetList<E>& l) {
    json a = json::array();
    for (E e : l) a.push_back(EnumToJson(e));
    return a;
}

// The index is added to the field name, so an error points at the entry, as in ownedCharacters[1].
// A null element fails here; only ownedWeapons may have null slots.
template <class E>
eng::NetList<E> EnumListFromJson(const json& v, const std::string& field) {
    if (!v.is_array()) Fail(field, "expected an array of names or numbers");
    eng::NetList<E> l;
    for (size_t i = 0; i < v.size(); ++i) l.Add(EnumFromJson<E>(v[i], field + "[" + std::to_string(i) + "]"));
    return l;
}

}  // namespace

json SaveDataToJson(const SaveData& s) {
    json j = json::object();
    j["level"] = s.level;
    j["roomType"] = EnumToJson(s.roomType);
    j["roomIndex"] = s.roomIndex;
    j["interstitialCounter"] = FloatToJson(s.interstitialCounter);
    j["chestKeyCount"] = s.chestKeyCount;
    j["skinProgress"] = FloatToJson(s.skinProgress);
    // The flag decides, not the list: a null list and an empty one both have no entries, but are
    // written as null and [].
    j["ownedCharacters"] = s.nulls.ownedCharacters ? json(nullptr) : EnumListToJson(s.ownedCharacters);
    json weapons = json::array();
    const auto& nullSlots = s.nulls.ownedWeaponSlots;
    for (int32_t i = 0; i < s.ownedWeapons.Count(); ++i) {
        const OwnedWeapon& w = s.ownedWeapons[size_t(i)];
        // The binary search relies on the slot indices being ascending. The default entry that the
        // list holds at such an index is not written; null takes its place.
        if (std::binary_search(nullSlots.begin(), nullSlots.end(), i)) weapons.push_back(nullptr);
        else weapons.push_back({{"key", EnumToJson(w.key)}, {"tier", w.tier}});
    }
    j["ownedWeapons"] = s.nulls.ownedWeapons ? json(nullptr) : weapons;
    j["coins"] = s.coins;
    j["skinRewardWeapon"] = EnumToJson(s.skinRewardWeapon);
    // An absent list is written as null and an empty one as [], so the reader can tell them apart.
    j["weaponsUnlockableByAd"] = s.weaponsUnlockableByAd ? EnumListToJson(*s.weaponsUnlockableByAd) : json(nullptr);
    j["charactersUnlockableByAd"] =
        s.charactersUnlockableByAd ? EnumListToJson(*s.charactersUnlockableByAd) : json(nullptr);
    j["weaponsPurchasedByCoins"] = s.weaponsPurchasedByCoins;
    j["charactersPurchasedByCoins"] = s.charactersPurchasedByCoins;
    j["recentBoughtCharacter"] = EnumToJson(s.recentBoughtCharacter);
    j["replaceCharacterSkin"] = s.replaceCharacterSkin;
    j["hapticEnabled"] = s.hapticEnabled;
    j["soundEnabled"] = s.soundEnabled;
    return j;
}

// Fields missing from the object keep their SaveData defaults, so a partial object is accepted.
// Values are checked for their kind, not for sense in the game: a chestKeyCount of 9 is kept.
SaveData SaveDataFromJson(const json& j) {
    if (!j.is_object()) throw std::runtime_error("expected a JSON object of SaveData fields");
    SaveData s;
    for (auto& [k, v] : j.items()) {
        if (k == "level") s.level = IntFromJson(v, k);
        else if (k == "roomType") s.roomType = EnumFromJson<RoomType>(v, k);
        else if (k == "roomIndex") s.roomIndex = IntFromJson(v, k);
        else if (k == "interstitialCounter") s.interstitialCounter = FloatFromJson(v, k);
        else if (k == "chestKeyCount") s.chestKeyCount = IntFromJson(v, k);
        else if (k == "skinProgress") s.skinProgress = FloatFromJson(v, k);
        else if (k == "ownedCharacters") {
            // Set from the value in both cases, so the flag and the emptied list agree.
            s.nulls.ownedCharacters = v.is_null();
            s.ownedCharacters = v.is_null() ? eng::NetList<CharacterKey>() : EnumListFromJson<CharacterKey>(v, k);
        } else if (k == "ownedWeapons" && v.is_null()) {
            // Null is handled in its own branch because the next one insists on an array. The slot
            // indices go too, as they would refer to entries that no longer exist.
            s.nulls.ownedWeapons = true;
            s.nulls.ownedWeaponSlots.clear();
            s.ownedWeapons = eng::NetList<OwnedWeapon>();
        } else if (k == "ownedWeapons") {
            if (!v.is_array()) Fail(k, "expected null or an array of {\"key\": name, \"tier\": number} or null");
            eng::NetList<OwnedWeapon> l;
            s.nulls.ownedWeapons = false;
            s.nulls.ownedWeaponSlots.clear();
            for (size_t i = 0; i < v.size(); ++i) {
                std::string f = k + "[" + std::to_string(i) + "]";
                const json& w = v[i];
                if (w.is_null()) {
                    // Indices are added in loop order and so stay ascending, as SaveDataToJson
                    // needs for its search.
                    s.nulls.ownedWeaponSlots.push_back(int32_t(i));
                    // The default entry holds the place, so later weapons keep their index: [null,
                    // weapon] gives two entries and the slot list {0}.
                    l.Add(OwnedWeapon{});
                    continue;
                }
                if (!w.is_object()) Fail(f, "expected {\"key\": name, \"tier\": number}");
                OwnedWeapon ow;
                for (auto& [wk, wv] : w.items()) {
                    if (wk == "key") ow.key = EnumFromJson<WeaponKey>(wv, f + ".key");
                    else if (wk == "tier") ow.tier = IntFromJson(wv, f + ".tier");
                    else Fail(f + "." + wk, "unknown field");
                }
                // A missing tier stays 0, but a missing key must fail, or the entry would silently
                // become the default weapon.
                if (!w.contains("key")) Fail(f, "missing \"key\"");
                l.Add(ow);
            }
            s.ownedWeapons = std::move(l);
        } else if (k == "coins") s.coins = IntFromJson(v, k);
        else if (k == "skinRewardWeapon") s.skinRewardWeapon = EnumFromJson<WeaponKey>(v, k);
        else if (k == "weaponsUnlockableByAd") {
            // Null clears the optional instead of storing an empty list, matching what the writer
            // does with an absent one.
            if (v.is_null()) s.weaponsUnlockableByAd.reset();
            else s.weaponsUnlockableByAd = EnumListFromJson<WeaponKey>(v, k);
        } else if (k == "charactersUnlockableByAd") {
            if (v.is_null()) s.charactersUnlockableByAd.reset();
            else s.charactersUnlockableByAd = EnumListFromJson<CharacterKey>(v, k);
        } else if (k == "weaponsPurchasedByCoins") s.weaponsPurchasedByCoins = IntFromJson(v, k);
        else if (k == "charactersPurchasedByCoins") s.charactersPurchasedByCoins = IntFromJson(v, k);
        else if (k == "recentBoughtCharacter") s.recentBoughtCharacter = EnumFromJson<CharacterKey>(v, k);
        else if (k == "replaceCharacterSkin") s.replaceCharacterSkin = BoolFromJson(v, k);
        else if (k == "hapticEnabled") s.hapticEnabled = BoolFromJson(v, k);
        else if (k == "soundEnabled") s.soundEnabled = BoolFromJson(v, k);
        else Fail(k, "unknown field");
    }
    return s;
}
