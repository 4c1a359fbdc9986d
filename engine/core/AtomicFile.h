// Whole-file reads and writes. A write replaces the file atomically (temporary file beside it,
// flushed to disk, renamed over it), so a crash leaves either the old file or the new one, never half.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes `bytes` as the new content of `path`. The folder must exist. On any failure the temporary
// file is removed, one warning names the path and the system's error, the old file is left whole,
// and the answer is false. A new file gets the mode of the file it replaces.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Reads the whole file into `out`. A missing file answers false quietly (the usual first run);
// any other failure (a folder, no permission, a read error) also logs one warning.
bool ReadTextFile(const std::filesystem::path& path, std::string& out);

}  // namespace engine
