// The sound-file decoder, loaded the first time a clip is decoded: it brings seven codec libraries
// with it, which a run that plays no sound (headless) never needs. See engine/core/LazyLibrary.h.
#include <sndfile.h>

#include "engine/core/LazyLibrary.h"

namespace {

const engine::LazyLibrary& Sndfile() {
    static const engine::LazyLibrary library("libsndfile.so.1");
    return library;
}

}  // namespace

// Opening fails like a missing file when the library cannot be loaded: the clip stays silent and
// sf_strerror says why.
extern "C" SNDFILE* sf_open(const char* path, int mode, SF_INFO* info) {
    if (!Sndfile().IsOpen()) return nullptr;
    static const auto real = Sndfile().Require(&sf_open, "sf_open");
    return real(path, mode, info);
}

extern "C" const char* sf_strerror(SNDFILE* file) {
    if (!Sndfile().IsOpen()) return Sndfile().Error().c_str();
    static const auto real = Sndfile().Require(&sf_strerror, "sf_strerror");
    return real(file);
}

RW_LAZY_FORWARD(Sndfile(), sf_count_t, sf_readf_short, (SNDFILE * file, short* samples, sf_count_t frames),
                (file, samples, frames))
RW_LAZY_FORWARD(Sndfile(), int, sf_close, (SNDFILE * file), (file))
