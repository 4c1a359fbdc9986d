// One article (item) of the article table ("Config/Article"): it is collected piece by piece.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/TypeInfo.h"
#include "game/data/IConfigInterface.h"

namespace game {

enum class ArticleStyle : int { Machinery = 0, Letter = 1, Skin = 2, Picture = 3 };

struct ArticleConfig : IConfigInterface<int> {
    ENGINE_RECORD_TYPE(ArticleConfig)

    int id = 0;
    std::string name;
    // Pieces that make up the whole article, 1 to 64; the archive keeps one bit per piece.
    int count = 0;
    ArticleStyle style = ArticleStyle::Machinery;
    std::string texture;
    std::string text;
    std::string model;

    int keyValue__() const override { return id; }

    // The bits that must all be set for the article to be complete: pieces 0 to count - 1, where
    // a count of 0, 64 or more (or below 0) stands for all 64.
    std::uint64_t FullMask() const {
        if (count <= 0 || count >= 64) return ~std::uint64_t{0};
        return (std::uint64_t{1} << count) - 1;
    }
};

}  // namespace game
