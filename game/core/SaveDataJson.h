#pragma once
// SaveData as JSON, for the save tool: every field by its name, enumerations by value name (a
// value without a name as its number), lists as arrays (null lists as null), owned weapons as
// {"key": ..., "tier": ...} (a null slot as null). Whatever a readable file holds shows as it is
// and reads back to the same record. Floats are
// numbers that read back to the same float; NaN and the infinities are "NaN", "Infinity",
// "-Infinity", and a NaN with other bits "0x7fc00001" (the float's bits; accepted for any float).
// List capacities and counters are not shown: lists read from JSON are built by adding their
// elements one by one, as the game builds them.
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/core/SaveData.h"

nlohmann::json SaveDataToJson(const SaveData& data);

// Missing fields keep the values of a default SaveData (zeros, empty lists, absent ad lists);
// unknown fields and values of the wrong kind throw std::runtime_error naming the field.
SaveData SaveDataFromJson(const nlohmann::json& json);
