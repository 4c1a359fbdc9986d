// Shared by the fuzz entry points: the input as text, a quiet log, and a scratch folder of this
// process for the entry points that read files. Entry points call only public loaders and parsers,
// so they keep working while the code behind them changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Stops the log from echoing anything: bad inputs are the point, and millions of warning lines
// would slow the fuzzer down to the speed of the terminal.
void QuietLog();

// A fresh folder of this process (removed at exit), made on first use.
const std::filesystem::path& ScratchDir();

// Writes `text` to `path` whole (folders made as needed); aborts when it cannot, since the entry
// point would then test nothing.
void WriteFile(const std::filesystem::path& path, std::string_view text);

// Reports a broken property of the code under test and aborts, so the fuzzer keeps the input.
[[noreturn]] void Fail(std::string_view what);

}  // namespace fuzz
