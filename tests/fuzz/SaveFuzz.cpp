// libFuzzer target for the save file's reader (run by scripts/fuzz-save, not in CI).
//
// Every input must be read without a crash, a sanitizer report or an allocation beyond the
// limits scripts/fuzz-save sets. Beyond that it checks what must hold for anything that reads:
// - a graph read from a stream writes (or is refused as unwritable), and what the writer wrote
//   reads back and writes to the same bytes again;
// - a stream that loads as a SaveData writes to bytes that load to the same SaveData, and those
//   bytes write unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "engine/files/NrbfReader.h"
#include "engine/files/NrbfWriter.h"
#include "game/core/SaveDataNrbf.h"

namespace {
[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "save fuzz: %s\n", what);
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> in(data, size);
    std::unique_ptr<eng::nrbf::Graph> graph;
    try {
        graph = eng::nrbf::Reader::Read(in);
    } catch (const eng::nrbf::FormatError&) {
        return 0;
    }

    std::vector<uint8_t> written;
    try {
        written = eng::nrbf::Writer::Write(*graph);
    } catch (const std::invalid_argument&) {
        written.clear();
    }
    if (!written.empty()) {
        try {
            auto again = eng::nrbf::Reader::Read(written);
            if (eng::nrbf::Writer::Write(*again) != written) Broken("writer output does not rewrite to itself");
        } catch (const eng::nrbf::FormatError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            Broken("reader refuses the writer's output");
        }
    }

    SaveData save;
    try {
        save = SaveDataFromGraph(*graph);
    } catch (const SaveDataError&) {
        return 0;
    }
    std::vector<uint8_t> bytes = SaveDataToBytes(save);
    try {
        SaveData back = SaveDataFromBytes(bytes);
        if (SaveDataToBytes(back) != bytes) Broken("a loaded SaveData does not write back to the same bytes");
    } catch (const SaveDataError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        Broken("a loaded SaveData writes bytes that do not load");
    }
    return 0;
}
