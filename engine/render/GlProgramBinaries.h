// Linked programs kept as the driver's own binaries in a cache folder, so that a later run loads
// them instead of compiling. The first compile of a run sets up the driver's whole shading-language
// front end: some 7 MiB that stay resident for the rest of the run, even when the driver's own
// cache spares it the compile itself. A binary the driver no longer takes (another driver, another
// version, a damaged file) is compiled again from the sources and replaced.
#pragma once

#include <chrono>
#include <string>

namespace engine::gldevice::ProgramBinaries {

// The folder to keep the binaries in, made when first written; empty keeps none (the default).
// A device sets its own when it starts and before each frame.
void SetFolder(const std::string& folder);
const std::string& Folder();

// A linked program made from the binary kept for these sources, or 0 when there is none or the
// driver refuses it. Needs the device's context current.
unsigned Load(const std::string& vertexSource, const std::string& fragmentSource);
// Before linking `program` from its sources: asks the driver to keep its binary retrievable.
void BeforeLink(unsigned program);
// Keeps the binary of `program`, linked from these sources (once linked).
void Store(unsigned program, const std::string& vertexSource, const std::string& fragmentSource);

// Deletes the binaries in `folder` not written or loaded for `unused` (they were made for another
// driver or other sources, and would pile up over updates). A device does it when it starts.
inline constexpr std::chrono::hours kUnusedBinaryAge{24 * 90};
void ForgetUnused(const std::string& folder, std::chrono::hours unused = kUnusedBinaryAge);

// Programs loaded from binaries and binaries written in this process (tests).
int loadedCount();
int storedCount();

}  // namespace engine::gldevice::ProgramBinaries
