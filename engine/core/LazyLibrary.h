// A system library opened at the first call into it, for the few libraries that only some runs
// need (windows, sound files, fonts): a headless run never pays their loading and symbol binding.
// The library's functions keep their own names: a forwarding file defines each function the engine
// calls with RW_LAZY_FORWARD, and the library's header checks the signature. Nothing links the
// library itself, so a call that has no forwarder yet fails to link instead of loading it eagerly.
#pragma once

#include <string>

namespace engine {

class LazyLibrary {
public:
    // Opens `soname` (e.g. "libsndfile.so.1"); keep one in a function-local static.
    explicit LazyLibrary(const char* soname);
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    bool IsOpen() const { return _handle != nullptr; }
    // Why the library could not be opened (empty when it is open).
    const std::string& Error() const { return _error; }
    // The library's function `name`. A missing library or function is a broken install: one log
    // line naming both, then the program stops (carrying on would call through a null pointer).
    void* Require(const char* name) const;

    template <typename Function>
    Function Require(Function /*deduces the type*/, const char* name) const {
        return reinterpret_cast<Function>(Require(name));
    }

private:
    const char* _soname;
    void* _handle = nullptr;
    std::string _error;
};

}  // namespace engine

// Defines the library function `name` (declared by the library's own header) to call the one in
// `library` (an expression giving a LazyLibrary&); `params` is its parameter list and `args` the
// same names as arguments.
#define RW_LAZY_FORWARD(library, result, name, params, args)      \
    extern "C" result name params {                               \
        static const auto real = (library).Require(&name, #name); \
        return real args;                                         \
    }
