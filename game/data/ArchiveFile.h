// The text of "Archive.json": one object with the arrays "story", "stage" and "article", in that
// order, each element {"name": ..., "value": ...} with "name" first. Plain functions, so that the
// archive can build the text on the main thread and read it on a worker thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace game {

struct ArchiveMaps {
    std::unordered_map<std::string, int> story;      // story choice name -> chosen value
    std::unordered_map<int, bool> stage;             // stage id -> passed
    std::unordered_map<int, std::uint64_t> article;  // article id -> mask of collected pieces
};

namespace ArchiveFile {

// Elements are written in ascending key order, so equal archives give equal files; masks as
// unsigned 64-bit decimal integers.
std::string Format(const std::unordered_map<std::string, int>& story,
                   const std::unordered_map<int, bool>& stage,
                   const std::unordered_map<int, std::uint64_t>& article);

// Reads `text` into `maps`, replacing entries of the same name and keeping the others. A root
// that is not an object gives nothing; an element whose "name" or "value" is missing or of the
// wrong kind is skipped with a warning. Throws std::runtime_error when `text` is not JSON.
void Merge(std::string_view text, ArchiveMaps& maps);

}  // namespace ArchiveFile

}  // namespace game
