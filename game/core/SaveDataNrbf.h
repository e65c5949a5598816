#pragma once
// SaveData <-> MS-NRBF, in the record forms, ids and order that .NET's BinaryFormatter uses for
// this object graph, so that a stream written here and one written by the platform's formatter
// are byte for byte alike.
//
// The stream holds: class SaveData (in the game's library) with its 18 members in order;
// enumeration members as nested RoomType / WeaponKey / CharacterKey objects with one Int32 member
// `value__`; the four lists as System.Collections.Generic.List`1[[T, library]] objects with members
// `_items` (an array whose length is the list's capacity), `_size` and `_version`; each owned
// weapon its own OwnedWeapon object (members `key`, `tier`); null lists and null slots as null.
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/files/NrbfGraph.h"
#include "game/core/SaveData.h"

// The library the game's classes are recorded in.
inline const std::string kGameLibrary = "Shatterhouse, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// A save that cannot be loaded. The message says why, e.g.
// "SaveData.coins: expected an Int32, found a string" or "offset 812: truncated: ...".
class SaveDataError : public std::runtime_error {
public:
    enum class Kind {
        Unreadable,   // not a well-formed MS-NRBF stream
        NotSaveData,  // a stream whose root object is not a SaveData
        BadMember,    // a SaveData with a missing, mistyped or out-of-range member
    };
    SaveDataError(Kind k, const std::string& what) : std::runtime_error(what), kind(k) {}
    Kind kind;
};

// The stream of a SaveData. `library` is the library name written for the game's classes.
std::vector<uint8_t> SaveDataToBytes(const SaveData& data, const std::string& library = kGameLibrary);
std::unique_ptr<eng::nrbf::Graph> SaveDataToGraph(const SaveData& data, const std::string& library = kGameLibrary);

// The SaveData of a stream, every value as the file holds it (no repairs: unknown enumeration
// values, null lists and null slots are kept). Throws SaveDataError. Whatever library the stream
// records for the classes is accepted; class and member names and member types must match.
SaveData SaveDataFromBytes(std::span<const uint8_t> bytes);
SaveData SaveDataFromGraph(const eng::nrbf::Graph& graph);
