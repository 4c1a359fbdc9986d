// The stage checker: reads scene and template files (or every asset under an assets folder) and
// reports each problem with its file and JSON path. It gathers what template loading finds (unknown
// types and fields, values of the wrong kind, references that point nowhere, missing templates),
// adds the rules of a stage (parts with start points, a dead area, an end point) and asks every
// mechanism's own validity check. Other assets are read as what they are (replays, routes, JSON).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace stagetools {

struct CheckProblem {
    std::string file;  // as given (relative to the working folder when the root was)
    std::string path;  // JSON pointer into the file, "/" for the whole file
    std::string what;
    // "<file>: <path>: <what>"
    std::string Line() const;
};

// Checks one file under `assetsRoot` (the folder that asset paths are relative to).
std::vector<CheckProblem> CheckFile(const std::filesystem::path& assetsRoot,
                                    const std::filesystem::path& file);
// Checks every .json file under `assetsRoot`, in path order.
std::vector<CheckProblem> CheckAssets(const std::filesystem::path& assetsRoot);

}  // namespace stagetools
