/*
 * Appends little-endian numbers, length-prefixed text and record pieces to one byte vector, each
 * call returning the builder so that calls chain in stream order. Ids, counts and record order are
 * left to the caller, so a test can refer to an object before defining it. Header goes first, and
 * End closes the records.
 */
#pragma once
// Builds MS-NRBF byte streams by hand for the reader's tests, record by record.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace filestest {

class StreamBytes {
public:
    std::vector<uint8_t> bytes;

    StreamBytes& Byte(uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    StreamBytes& Bytes(std::initializer_list<uint8_t> bs) {
        bytes.insert(bytes.end(), bs);
        return *this;
    }
    StreamBytes& Int32(int32_t v) {
        // Low byte first, shifted as unsigned: -7 becomes f9 ff ff ff.
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        return *this;
    }
    StreamBytes& Int64(int64_t v) {
        for (int i = 0; i < 8; ++i) bytes.push_back(uint8_t(uint64_t(v) >> (8 * i)));
        return *this;
    }
    // LengthPrefixedString with its 7-bit encoded length.
    StreamBytes& String(const std::string& s) {
        uint32_t n = uint32_t(s.size());
        while (n >= 0x80) {
            // Low seven bits first, the top bit saying that more follow: length 300 gives ac 02.
            bytes.push_back(uint8_t(n | 0x80));
            n >>= 7;
        }
        bytes.push_back(uint8_t(n));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    StreamBytes& Header(int32_t root = 1) { return Byte(0).Int32(root).Int32(-1).Int32(1).Int32(0); }
    StreamBytes& Library(int32_t id, const std::string& name) { return Byte(12).Int32(id).String(name); }
    StreamBytes& End() { return Byte(11); }
    // ClassWithMembersAndTypes with primitive members only: (name, primitive type) pairs.
    StreamBytes& PrimitiveClass(int32_t id, const std::string& name, int32_t library,
                                std::initializer_list<std::pair<const char*, uint8_t>> members) {
        // Writes the description only; the caller appends the values next, in member order.
        Byte(5).Int32(id).String(name).Int32(int32_t(members.size()));
        for (auto& m : members) String(m.first);
        // The kind bytes of all members come before the first primitive type, hence two loops.
        for (size_t i = 0; i < members.size(); ++i) Byte(0);
        for (auto& m : members) Byte(m.second);
        return Int32(library);
    }
    StreamBytes& Ref(int32_t id) { return Byte(9).Int32(id); }
    StreamBytes& Null() { return Byte(10); }
    size_t size() const { return bytes.size(); }
};

}  // namespace filestest
