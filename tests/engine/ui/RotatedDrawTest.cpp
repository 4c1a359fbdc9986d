// A turned node draws turned: its quad carries the four screen corners, so the joystick's arrow
// and the spinning aim marker keep their shape instead of becoming the box around them.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Transform.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;

namespace {

class RotatedDrawTest : public uitest::UITest {};

TEST_F(RotatedDrawTest, TurnedImagesCarryTheirCornersUnturnedOnesTheirBox) {
    Canvas* canvas = MakeCanvas();
    Image* plain = Box("Plain", canvas->transform(), {200, 100}, {-300, 0});
    Image* turned = Box("Turned", canvas->transform(), {200, 100}, {300, 0});
    turned->transform()->SetLocalEulerAngles({0, 0, 90});

    std::vector<OverlayQuad> quads;
    UISystem::Draw(quads, 1080, 1920);
    const OverlayQuad* a = nullptr;
    const OverlayQuad* b = nullptr;
    for (const OverlayQuad& q : quads) (q.position.x < 540 ? a : b) = &q;
    ASSERT_TRUE(a && b);
    (void)plain;

    EXPECT_FALSE(a->rotated);
    EXPECT_NEAR(a->size.x, 200.0f, 0.5f);
    EXPECT_NEAR(a->size.y, 100.0f, 0.5f);

    // A quarter turn: the box is 100 wide and 200 high, and the picture's top edge now runs
    // down one side, so the corners are no longer the box's corners in reading order.
    ASSERT_TRUE(b->rotated);
    EXPECT_NEAR(b->size.x, 100.0f, 0.5f);
    EXPECT_NEAR(b->size.y, 200.0f, 0.5f);
    glm::vec2 top = b->corners[1] - b->corners[0];   // along the picture's top edge
    glm::vec2 side = b->corners[3] - b->corners[0];  // down the picture's left edge
    EXPECT_NEAR(glm::length(top), 200.0f, 0.5f);
    EXPECT_NEAR(glm::length(side), 100.0f, 0.5f);
    EXPECT_NEAR(top.x, 0.0f, 0.5f);  // the top edge is vertical on the screen now
    EXPECT_NEAR(glm::dot(top, side), 0.0f, 0.5f);
    for (const glm::vec2& c : b->corners) {
        EXPECT_GE(c.x, b->position.x - 0.5f);
        EXPECT_LE(c.x, b->position.x + b->size.x + 0.5f);
    }
}

}  // namespace
