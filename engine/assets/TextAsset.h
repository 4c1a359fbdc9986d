// TextAsset: the text of a .json or .txt file under the assets folder, loaded whole (configuration
// tables, language files). Parsing is the reader's business.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

class TextAsset final : public Object {
public:
    std::string name;  // the file's short name, without folder and extension
    std::string text;
};

}  // namespace engine
