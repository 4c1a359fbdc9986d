// The program binary files: one a program, named by a hash of the driver's identity and the two
// sources, holding a second hash of the same (so that a collision of names reads as a miss), the
// driver's binary format and the binary.
#include "engine/render/GlProgramBinaries.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/render/GlRenderDeviceImpl.h"

namespace engine::gldevice::ProgramBinaries {

namespace {

constexpr char kMagic[8] = {'R', 'W', 'P', 'R', 'O', 'G', '1', '\n'};
constexpr std::size_t kHeaderSize = sizeof kMagic + 8 + 4;
// A program's binary is tens of KiB; a file far larger is not one of ours, and is not read.
constexpr std::uintmax_t kLargestFile = 16u << 20;

struct State {
    std::string folder;
    int loaded = 0, stored = 0;
};
State& S() {
    static State state;
    return state;
}

std::uint64_t Fnv1a(std::uint64_t hash, const std::string& text) {
    for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
    return (hash ^ 0xffu) * 0x100000001b3ull;  // a separator, so that "ab"+"c" differs from "a"+"bc"
}

// The current context's driver: vendor, renderer and version (a process may hold devices of two).
std::string Driver() {
    std::string driver;
    for (GLenum which : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
        const GLubyte* text = glGetString(which);
        driver += text ? reinterpret_cast<const char*>(text) : "?";
        driver += '\n';
    }
    return driver;
}

// Whether the folder is set and the current context's driver gives binaries at all.
bool InUse() {
    if (S().folder.empty()) return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

// The file for these sources and the check hash it must hold.
std::filesystem::path FileFor(const std::string& vs, const std::string& fs, std::uint64_t& check) {
    const std::string driver = Driver();
    std::uint64_t name = Fnv1a(Fnv1a(Fnv1a(0xcbf29ce484222325ull, driver), vs), fs);
    check = Fnv1a(Fnv1a(Fnv1a(0x84222325cbf29ce4ull, fs), vs), driver);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(name));
    return std::filesystem::path(S().folder) / (std::string(text) + ".bin");
}

void Put(std::string& out, const void* data, std::size_t size) {
    out.append(static_cast<const char*>(data), size);
}

}  // namespace

void SetFolder(const std::string& folder) {
    S().folder = folder;
}

const std::string& Folder() {
    return S().folder;
}

unsigned Load(const std::string& vertexSource, const std::string& fragmentSource) {
    if (!InUse()) return 0;
    std::uint64_t check = 0;
    std::filesystem::path file = FileFor(vertexSource, fragmentSource, check);
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return 0;  // the usual first run: quietly compiled
    std::string bytes;
    if (size > kLargestFile || !ReadTextFile(file, bytes)) {
        Log::InfoF("Render", "Program binary {} is not one of ours: compiled again",
                   file.filename().string());
        return 0;
    }
    std::uint64_t held = 0;
    GLenum format = 0;
    if (bytes.size() <= kHeaderSize || bytes.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0) {
        Log::InfoF("Render", "Program binary {} is not one of ours: compiled again",
                   file.filename().string());
        return 0;
    }
    std::memcpy(&held, bytes.data() + sizeof kMagic, 8);
    std::memcpy(&format, bytes.data() + sizeof kMagic + 8, 4);
    if (held != check) return 0;  // another program's file under the same name
    GLuint program = glCreateProgram();
    glProgramBinary(program, format, bytes.data() + kHeaderSize,
                    static_cast<GLsizei>(bytes.size() - kHeaderSize));
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        while (glGetError() != GL_NO_ERROR) {
        }
        glDeleteProgram(program);
        Log::InfoF("Render", "The driver no longer takes program binary {}: compiled again",
                   file.filename().string());
        return 0;
    }
    // Used: its age starts again, so that ForgetUnused keeps it.
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ec);
    ++S().loaded;
    return program;
}

void BeforeLink(unsigned program) {
    if (InUse()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

void Store(unsigned program, const std::string& vertexSource, const std::string& fragmentSource) {
    State& s = S();
    if (!InUse()) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;  // the driver gives no binaries: nothing to keep
    std::string binary(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return;
    binary.resize(static_cast<std::size_t>(written));
    std::uint64_t check = 0;
    std::filesystem::path file = FileFor(vertexSource, fragmentSource, check);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string bytes;
    bytes.reserve(kHeaderSize + binary.size());
    Put(bytes, kMagic, sizeof kMagic);
    Put(bytes, &check, 8);
    Put(bytes, &format, 4);
    bytes += binary;
    if (WriteFileAtomically(file, bytes)) ++s.stored;
}

void ForgetUnused(const std::string& folder, std::chrono::hours unused) {
    if (folder.empty()) return;
    std::error_code ec;
    const auto oldest = std::filesystem::file_time_type::clock::now() - unused;
    int forgotten = 0;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& file = it->path();
        if (file.extension() != ".bin" || !it->is_regular_file(ec)) continue;
        auto written = std::filesystem::last_write_time(file, ec);
        if (!ec && written < oldest && std::filesystem::remove(file, ec)) ++forgotten;
    }
    if (forgotten > 0) Log::InfoF("Render", "Forgot {} program binaries unused for a long time", forgotten);
}

int loadedCount() {
    return S().loaded;
}
int storedCount() {
    return S().stored;
}

}  // namespace engine::gldevice::ProgramBinaries
