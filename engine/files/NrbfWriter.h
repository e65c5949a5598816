#pragma once
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/files/NrbfGraph.h"

namespace eng::nrbf {

// Writes a graph as an MS-NRBF stream with the record forms and object ids that the platform's
// BinaryFormatter (the .NET reference source, as shipped in Mono) produces for the same object
// graph with its default settings:
// - objects are written breadth first from the root; a reference to an object not yet written
//   queues it; ids come from one counter shared by objects, libraries and nested values, and a
//   reference to an object already seen still uses up a number (unless it is the same object as
//   the last one looked up), exactly as the formatter's id generator does;
// - objects marked `nested` (value types: boxed enumeration values) are written inline where
//   they are used, with a negative id;
// - the first object of a class carries its full typed description (ClassWithMembersAndTypes or
//   the System form); later ones of the same class refer to it (ClassWithId);
// - a library record precedes the first record that needs it;
// - one-dimensional arrays use ArraySinglePrimitive / ArraySingleObject / ArraySingleString
//   where the element type allows, else BinaryArray; runs of nulls in one-dimensional arrays of
//   reference types become ObjectNull (1), ObjectNullMultiple256 (2..255), ObjectNullMultiple.
// A graph that cannot be written (a primitive member holding a value of another type, a null
// where a primitive must be, nested values that contain themselves or nest deeper than the reader
// accepts) throws std::invalid_argument.
class Writer {
public:
    static std::vector<uint8_t> Write(const Graph& graph);
};

}  // namespace eng::nrbf
