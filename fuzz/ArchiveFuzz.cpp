// Fuzz entry point: the save archive's text. Any text is merged or refused with
// std::runtime_error; whatever was merged is written and read back to the same maps.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/data/ArchiveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::QuietLog(), true);
    (void)quiet;
    game::ArchiveMaps maps;
    try {
        game::ArchiveFile::Merge(fuzz::AsText(data, size), maps);
    } catch (const std::runtime_error&) {
        return 0;  // not JSON: the game keeps the file aside and starts empty
    }
    std::string written = game::ArchiveFile::Format(maps.story, maps.stage, maps.article);
    game::ArchiveMaps again;
    try {
        game::ArchiveFile::Merge(written, again);
    } catch (const std::runtime_error& e) {
        fuzz::Fail(std::string("a written archive does not read back: ") + e.what());
    }
    if (again.story != maps.story || again.stage != maps.stage || again.article != maps.article) {
        fuzz::Fail("an archive changes when written and read back");
    }
    return 0;
}
