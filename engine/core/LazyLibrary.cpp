// Opening a system library at first use, and finding its functions.
#include "engine/core/LazyLibrary.h"

#include <dlfcn.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

LazyLibrary::LazyLibrary(const char* soname) : _soname(soname) {
    // Local: the library's symbols stay out of the global scope, where they could shadow the
    // forwarders of the same names for libraries opened later.
    _handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!_handle) {
        const char* why = dlerror();
        _error = std::string("cannot load ") + soname + ": " + (why ? why : "unknown error");
    }
}

void* LazyLibrary::Require(const char* name) const {
    void* symbol = _handle ? dlsym(_handle, name) : nullptr;
    if (!symbol) {
        Log::ErrorF("LazyLibrary", "{}: {}", name,
                    _handle ? std::string(_soname) + " has no such function" : _error);
        std::abort();
    }
    return symbol;
}

}  // namespace engine
