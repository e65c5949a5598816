#pragma once
// The game's shared enumerations: 32-bit, values consecutive from 0 in the order
// listed. Each has its name table (SH_ENUM) so that data files and tools can name values.
#include <cstdint>

#include "engine/scene/Reflect.h"

// Room kind.
enum class RoomType : int32_t { Bedroom, Kitchen, LivingRoom, BossRoom };
SH_ENUM(RoomType, "Bedroom", "Kitchen", "LivingRoom", "BossRoom");

// Weapon kind (45 values).
enum class WeaponKey : int32_t {
    Nokia,
    Anvil,
    Ball,
    Barrel,
    Bomb,
    Boot,
    Brick,
    C4,
    Clock,
    CRT,
    Dynamite,
    Fireworks,
    Grenade,
    Hammer,
    Iron,
    Ketchup,
    OldPhone,
    Piggybank,
    Plunger,
    Pot,
    Present,
    Pumpkin,
    Shield,
    Sink,
    Spade,
    Stone,
    Tire,
    Toaster,
    Torch,
    Utensil,
    Watermelon,
    Wrench,
    Dumbbell,
    Cake,
    FireExtinquisher,
    Skateboard,
    Crowbar,
    Wilson,
    TheRing,
    Snitch,
    HolyGrenade,
    WaspNest,
    Guitar,
    FlowerPot,
    MiniNuke,
};
SH_ENUM(WeaponKey, "Nokia", "Anvil", "Ball", "Barrel", "Bomb", "Boot", "Brick", "C4", "Clock", "CRT", "Dynamite",
        "Fireworks", "Grenade", "Hammer", "Iron", "Ketchup", "OldPhone", "Piggybank", "Plunger", "Pot", "Present",
        "Pumpkin", "Shield", "Sink", "Spade", "Stone", "Tire", "Toaster", "Torch", "Utensil", "Watermelon", "Wrench",
        "Dumbbell", "Cake", "FireExtinquisher", "Skateboard", "Crowbar", "Wilson", "TheRing", "Snitch", "HolyGrenade",
        "WaspNest", "Guitar", "FlowerPot", "MiniNuke");

// Character skin (24 values).
enum class CharacterKey : int32_t {
    Normal,
    Robber,
    Boss,
    Hipster,
    Pimp,
    UmimplementedNormal0,
    Deadpool,
    Batman,
    CaptainAmerica,
    Hogman,
    Thor,
    Cyclops,
    Vampire,
    Effreet,
    Void,
    Scarecrow,
    WhiteWalker,
    UnimplementedSpecial1,
    Homer,
    Marge,
    UnimplementedMovies0,
    UnimplementedMovies1,
    UnimplementedMovies2,
    UnimplementedMovies3,
};
SH_ENUM(CharacterKey, "Normal", "Robber", "Boss", "Hipster", "Pimp", "UmimplementedNormal0", "Deadpool", "Batman",
        "CaptainAmerica", "Hogman", "Thor", "Cyclops", "Vampire", "Effreet", "Void", "Scarecrow", "WhiteWalker",
        "UnimplementedSpecial1", "Homer", "Marge", "UnimplementedMovies0", "UnimplementedMovies1",
        "UnimplementedMovies2", "UnimplementedMovies3");

// Kind of a breakable group.
enum class BreakableType : int32_t { SmallObject, Furniture, Outside, Room };
SH_ENUM(BreakableType, "SmallObject", "Furniture", "Outside", "Room");

// What a person in the room is doing.
enum class ActionType : int32_t { SillyDancing, Sitting, Breakdancing, LookingAround, Sleeping };
SH_ENUM(ActionType, "SillyDancing", "Sitting", "Breakdancing", "LookingAround", "Sleeping");

// Weight class of a thrown weapon.
enum class ThrowHeaviness : int32_t { Light, Medium, Heavy };
SH_ENUM(ThrowHeaviness, "Light", "Medium", "Heavy");

// Which reward pool a weapon is drawn from.
enum class WeaponRewardType : int32_t { Prize, SkinFillReward };
SH_ENUM(WeaponRewardType, "Prize", "SkinFillReward");

// Direction of the full-screen fade: Lighten (opaque to clear), Darken (clear to opaque).
enum class FadeType : int32_t { Lighten, Darken };
SH_ENUM(FadeType, "Lighten", "Darken");

// Role of a house-exit piece.
enum class EndSequencePiece : int32_t { None, Window, Door };
SH_ENUM(EndSequencePiece, "None", "Window", "Door");

// Kind of furniture template in the authored furniture lists.
enum class FurnitureType : int32_t {
    Bed,
    Sofa,
    RoomTable,
    SmallShelf,
    LargeShelf,
    Wardrobe,
    DiningTable,
    Chair,
    LargeWallShelf,
    SingleWallShelf,
    DoubleWallShelf,
    ComplexWallShelf,
    Armchair,
    Fridge,
    Stove,
    Cupboard,
    Sink,
};
SH_ENUM(FurnitureType, "Bed", "Sofa", "RoomTable", "SmallShelf", "LargeShelf", "Wardrobe", "DiningTable", "Chair",
        "LargeWallShelf", "SingleWallShelf", "DoubleWallShelf", "ComplexWallShelf", "Armchair", "Fridge", "Stove",
        "Cupboard", "Sink");

// Kind of small-object template in the authored small-object lists.
enum class ItemType : int32_t { Banana, TV };
SH_ENUM(ItemType, "Banana", "TV");

// The four level-end screens.
enum class GameEndState : int32_t { EarningsWindow, ChestRoom, SkinProgress, BossReward };
SH_ENUM(GameEndState, "EarningsWindow", "ChestRoom", "SkinProgress", "BossReward");

static_assert(eng::EnumCount<WeaponKey>() == 45 && size_t(WeaponKey::MiniNuke) == 44);
static_assert(eng::EnumCount<CharacterKey>() == 24 && size_t(CharacterKey::UnimplementedMovies3) == 23);
static_assert(eng::EnumCount<FurnitureType>() == 17);
