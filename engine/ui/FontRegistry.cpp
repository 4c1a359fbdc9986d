// The font registry's defaults: the system font paths, or the same file names in ROLLWORK_FONT_DIR.
#include "engine/ui/FontRegistry.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {
// Keeps the font file chains that texts look up by name. The default chain comes from the system
// paths or the environment folder, and Chain falls back to it for an empty or unregistered name.
// Each change raises the version, which the face cache compares to know when its own chains are
// stale.
std::vector<FontFile> SystemChain() {
    std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string wqy = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    if (const char* dir = std::getenv("ROLLWORK_FONT_DIR"); dir && *dir) {
        std::filesystem::path d(dir);
        dejavu = (d / "DejaVuSans.ttf").string();
        wqy = (d / "wqy-microhei.ttc").string();
    }
    return {{dejavu, 0}, {wqy, 0}};
}
}  // namespace

FontRegistry& FontRegistry::Get() {
    static FontRegistry registry;
    return registry;
}

FontRegistry::FontRegistry() : _default(SystemChain()) {}

void FontRegistry::SetDefaultChain(std::vector<FontFile> chain) {
    _default = std::move(chain);
    ++_version;
}

void FontRegistry::Register(const std::string& name, std::vector<FontFile> chain) {
    for (auto& [n, c] : _named)
        if (n == name) {
            // Replaced in place, so a name occurs once in the list.
            c = std::move(chain);
            ++_version;
            return;
        }
    _named.emplace_back(name, std::move(chain));
    ++_version;
}

const std::vector<FontFile>& FontRegistry::Chain(const std::string& name) const {
    if (!name.empty())
        for (const auto& [n, c] : _named)
            if (n == name) return c;
    return _default;
}

void FontRegistry::Reset() {
    _default = SystemChain();
    _named.clear();
    // Counts on instead of returning to 1, since a repeated number could make old cached chains
    // look current.
    ++_version;
}

}  // namespace engine
