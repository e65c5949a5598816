#pragma once
// SaveData <-> MS-NRBF: the object graph the game's C# BinaryFormatter wrote, in the
// same record forms, ids and order, so that our files and the platform's are byte for byte alike.
//
// The stream holds: class SaveData (library of the game's code) with its 18 members in order;
// enumeration members as nested RoomType / WeaponKey / CharacterKey objects with one Int32 member
// `value__`; the four lists as System.Collections.Generic.List`1[[T, library]] objects with members
// `_items` (an array whose length is the list's capacity), `_size` and `_version`; each owned
// weapon its own OwnedWeapon object (members `key`, `tier`); absent lists as null.
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/files/NrbfGraph.h"
#include "game/core/SaveData.h"

// The library the game's classes are recorded in: the game's own C# assembly.
inline const std::string kGameLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// A save that cannot be loaded. The message says why, e.g.
// "SaveData.ownedWeapons: element 3 is null" or "offset 812: truncated: ...".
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

// The SaveData of a stream, as the file holds it (no repairs). Throws SaveDataError. Whatever
// library the stream records for the classes is accepted; class and member names must match.
SaveData SaveDataFromBytes(std::span<const uint8_t> bytes);
SaveData SaveDataFromGraph(const eng::nrbf::Graph& graph);
