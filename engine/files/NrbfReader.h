#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "engine/files/NrbfGraph.h"

namespace eng::nrbf {

// Reads one MS-NRBF stream: the serialization header, then records up to the MessageEnd record
// (bytes after it are ignored, as a BinaryFormatter ignores them), then resolves every reference,
// forward ones included. Reads the record kinds a BinaryFormatter writes for object graphs of
// classes, enumerations, lists and arrays: BinaryLibrary, ClassWithMembersAndTypes,
// SystemClassWithMembersAndTypes, ClassWithMembers, SystemClassWithMembers, ClassWithId,
// BinaryObjectString, BinaryArray, ArraySinglePrimitive, ArraySingleObject, ArraySingleString,
// MemberPrimitiveTyped, MemberReference, ObjectNull, ObjectNullMultiple256, ObjectNullMultiple.
// Remoting records (MethodCall, MethodReturn) are refused. Library names are kept but never
// interpreted.
//
// The input is untrusted: any malformed stream throws FormatError (never crashes, never reads out
// of bounds). No count from the stream is allocated before it is checked against the bytes left,
// records nest at most kMaxDepth deep, and the graph's memory stays within 64 times the input's
// size (the tests measure 38x for the costliest records, empty Decimals; 24x for strings or
// one-letter members; a null run of any length costs nothing).
class Reader {
public:
    static constexpr int kMaxDepth = 64;
    static std::unique_ptr<Graph> Read(std::span<const uint8_t> bytes);
};

}  // namespace eng::nrbf
