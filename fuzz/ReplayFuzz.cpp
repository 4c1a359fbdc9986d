// Fuzz entry point: replay files. Any text is either refused with errors or read; a replay that was
// read writes back to a text that reads again to the same replay.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/Replay.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::QuietLog(), true);
    (void)quiet;
    engine::Replay replay;
    std::vector<std::string> errors;
    if (!engine::ParseReplay(fuzz::AsText(data, size), "fuzz.json", replay, errors)) {
        if (errors.empty()) fuzz::Fail("a refused replay gave no error");
        return 0;
    }
    if (!errors.empty()) fuzz::Fail("a replay that was read gave errors");
    std::string written = engine::ReplayToJson(replay);
    engine::Replay again;
    if (!engine::ParseReplay(written, "written.json", again, errors)) {
        fuzz::Fail("a written replay does not read back: " + (errors.empty() ? written : errors.front()));
    }
    if (engine::ReplayToJson(again) != written) fuzz::Fail("a replay changes when written twice");
    return 0;
}
