// A sprite's mesh (the quad over its rect, or geometry given in pixels) and its uv rectangles.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Sprite.h"

namespace {

using engine::Sprite;
using engine::Vector2;
using engine::Vector4;

// Checks that a small sprite gives the expected mesh, in units from its pivot, and the expected
// uvs, as fractions of the whole texture. Part builds that sprite anew for each test: its rect
// measures 2 x 1 units and spans uv 0.25 to 0.75 on both axes, since 16 / 64 and 8 / 32 are both
// 0.25.
std::shared_ptr<Sprite> Part() {
    // 32 x 16 pixels from (16, 8) of a 64 x 32 texture, pivot at the bottom-left, 16 pixels a unit.
    return Sprite::Create(std::make_shared<engine::Texture2D>(64, 32), {16, 8, 32, 16}, {0.f, 0.f}, 16.f);
}

TEST(SpriteMesh, WithoutGeometryItIsTheQuadOverItsRect) {
    auto s = Part();
    EXPECT_EQ(s->vertices(), (std::vector<Vector2>{{0, 0}, {0, 1}, {2, 1}, {2, 0}}));
    EXPECT_EQ(s->triangles(), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(s->uv(), (std::vector<Vector2>{{0.25f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}, {0.75f, 0.25f}}));
}

TEST(SpriteMesh, GivenGeometryIsInPixelsFromTheRectCorner) {
    auto s = Part();
    ASSERT_TRUE(s->OverrideGeometry({{0, 0}, {32, 8}, {0, 16}}, {0, 1, 2}));
    // Pixel (32, 8) is divided by 16 to give (2, 0.5); its uv is (16 + 32) / 64 and (8 + 8) / 32.
    EXPECT_EQ(s->vertices(), (std::vector<Vector2>{{0, 0}, {2, 0.5f}, {0, 1}}));
    EXPECT_EQ(s->uv(), (std::vector<Vector2>{{0.25f, 0.25f}, {0.75f, 0.5f}, {0.25f, 0.75f}}));
    EXPECT_EQ(s->triangles(), (std::vector<uint16_t>{0, 1, 2}));

    engine::LogCapture log;
    EXPECT_FALSE(s->OverrideGeometry({{0, 0}, {1, 1}}, {0, 1, 2})) << "a missing vertex";
    EXPECT_FALSE(s->OverrideGeometry({{0, 0}, {1, 1}, {2, 2}}, {0, 1})) << "not whole triangles";
    EXPECT_EQ(log.Count(engine::LogType::Error), 2);
    EXPECT_EQ(s->triangles(), (std::vector<uint16_t>{0, 1, 2})) << "a refused geometry changes nothing";
}

TEST(SpriteMesh, OuterAndInnerUvsFrameTheBorders) {
    auto s = Part();
    s->border = {4, 2, 8, 6}; // left, bottom, right, top
    EXPECT_EQ(s->outerUV(), Vector4(0.25f, 0.25f, 0.75f, 0.75f));
    // The borders move the rect's edges inward: left 16 + 4, bottom 8 + 2, right 48 - 8, top 24 -
    // 6, each over the texture's size.
    EXPECT_EQ(s->innerUV(), Vector4(20.f / 64, 10.f / 32, 40.f / 64, 18.f / 32));
    s->texture = nullptr;
    EXPECT_EQ(s->outerUV(), Vector4());
}

} // namespace
