#include "engine/picture/atlas_index.h"
#include "engine/picture/picture.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/raycasters/physics_raycaster.h"
#include "engine/window/offscreen_context.h"
#include "game/meta/map/buildings/base_building.h"
#include "game/meta/map/buildings/picture_collider.h"
#include "game/meta/map/elements/clickable_tooltip_controller.h"

#include "core_map_fixture.h"
#include "support/scratch_directory.h"
#include "support/screen_extent.h"

#include <fmt/core.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace Velder;

namespace {

/// A node of the dragons map with the building row that stands there.
struct Node {
    int id;
    int building;
};

struct Row {
    const char* name;
    std::vector<Node> nodes;
};

/// Every place of the three islands: the back row, the middle row at the sides, the front row and the farms.
const Row kRows[] = {{"back", {{1, 10}, {2, 20}, {7, 30}, {8, 40}, {12, 50}, {13, 60}}},
                     {"middle", {{17, 10}, {18, 20}, {19, 30}, {20, 40}, {21, 50}, {22, 60}}},
                     {"front", {{3, 10}, {4, 20}, {9, 30}, {10, 40}, {14, 50}, {15, 60}}},
                     {"farms", {{5, 1}, {6, 1}, {11, 1}, {16, 1}}}};

class BuildingTapsTest : public Testing::CoreMapTest {
protected:
    /// Every place built, with no dragon and nothing to collect, so that no bubble or dragon stands over a building.
    static std::string EveryPlaceBuilt() {
        std::string records;
        for (const Row& row : kRows) {
            for (const Node& node : row.nodes) {
                records += (records.empty() ? "" : ",") + Record(node.id, node.building, 0, Now());
            }
        }
        return records;
    }

    /// The node of the building that a tap at the pixel reaches, 0 for none.
    static int TappedNode(int x, int y) {
        const std::vector<RaycastResult> hits =
            EventSystem::Current()->RaycastAll(Vector2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
        if (hits.empty() || !hits.front().entity) {
            return 0;
        }
        const Ref<BaseBuilding> building = Ref<VelderEntity>(hits.front().entity)->GetComponentInParent<BaseBuilding>();
        return building ? building->NodeId() : 0;
    }

    static constexpr int kMargin = 3;

    /// Whether the two frames differ by more than `least` at the pixel and at those `kMargin` pixels away from it on
    /// every side: the pixel lies well inside a picture, away from its soft rim, where a tap on it or just beside it
    /// cannot be told apart.
    static bool DiffersAround(const Picture& a, const Picture& b, int x, int y, int least) {
        for (int dy = -kMargin; dy <= kMargin; dy += kMargin) {
            for (int dx = -kMargin; dx <= kMargin; dx += kMargin) {
                const Pixel& p = a.At(x + dx, y + dy);
                const Pixel& q = b.At(x + dx, y + dy);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) <= least) {
                    return false;
                }
            }
        }
        return true;
    }
};

// Where the pictures of two buildings overlap, the one drawn in front takes the tap, and beside it, where only the
// one behind is drawn, a tap reaches that one: the lower outer corner of a back-row habitat belongs to it, not to the
// middle-row habitat whose outline comes near. A building's picture is where hiding it changes the frame plainly and
// hiding any other leaves it as it is; where a glow of one lies over another, both change it, and either may take the
// tap.
TEST_F(BuildingTapsTest, ATapOnABuildingsPictureReachesThatBuildingInEveryRow) {
    OffscreenContext::Ensure();
    Screen::SetResolution(1280, 720);
    OpenMap(Player(EveryPlaceBuilt()));
    RunFrames(5);
    const Picture frame = Graphics::CaptureFrame();
    // For every pixel, the nodes whose pictures change it plainly, and those that change it at all, one bit each.
    constexpr int kPlain = 80;
    constexpr int kAtAll = 30;
    std::vector<std::uint32_t> drawnBy(static_cast<std::size_t>(frame.Width()) * frame.Height());
    std::vector<std::uint32_t> touchedBy(drawnBy.size());
    std::vector<int> nodes;
    for (const Row& row : kRows) {
        for (const Node& node : row.nodes) {
            const Ref<SpriteRenderer> picture = Building(node.id)->GetComponent<SpriteRenderer>();
            picture->SetEnabled(false);
            const Picture without = Graphics::CaptureFrame();
            picture->SetEnabled(true);
            for (int y = kMargin; y < frame.Height() - kMargin; ++y) {
                for (int x = kMargin; x < frame.Width() - kMargin; ++x) {
                    const std::size_t pixel = static_cast<std::size_t>(y) * frame.Width() + x;
                    if (DiffersAround(frame, without, x, y, kAtAll)) {
                        touchedBy[pixel] |= 1u << nodes.size();
                    }
                    if (DiffersAround(frame, without, x, y, kPlain)) {
                        drawnBy[pixel] |= 1u << nodes.size();
                    }
                }
            }
            nodes.push_back(node.id);
        }
    }
    std::size_t index = 0;
    for (const Row& row : kRows) {
        for (const Node& node : row.nodes) {
            const std::uint32_t alone = 1u << index++;
            int shown = 0;
            int missed = 0;
            std::string example;
            for (int y = 0; y < frame.Height(); y += 2) {
                for (int x = 0; x < frame.Width(); x += 2) {
                    const std::size_t pixel = static_cast<std::size_t>(y) * frame.Width() + x;
                    if (drawnBy[pixel] != alone || touchedBy[pixel] != alone) {
                        continue;
                    }
                    ++shown;
                    if (const int tapped = TappedNode(x, y); tapped != node.id && missed++ == 0) {
                        example = fmt::format("at ({}, {}) node {}", x, frame.Height() - 1 - y, tapped);
                    }
                }
            }
            EXPECT_GT(shown, 20) << row.name << " node " << node.id << " is drawn";
            EXPECT_EQ(missed, 0) << row.name << " node " << node.id << ": " << missed << " of " << shown
                                 << " points of its picture take another tap, first " << example;
        }
    }
}

struct Shape {
    int width;
    int height;
};

/// Across from 21:9 to 4:3, square, and upright from a tall phone to a tablet.
const Shape kShapes[] = {{1280, 720}, {2560, 1080}, {1024, 768}, {900, 900}, {720, 1280}, {1080, 2340}, {1536, 2048}};

std::string ShapeName(const testing::TestParamInfo<Shape>& info) {
    return fmt::format("At{}x{}", info.param.width, info.param.height);
}

/// The map drawn on a screen of the shape given.
class ShapedMapTest : public BuildingTapsTest, public testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        BuildingTapsTest::SetUp();
        OffscreenContext::Ensure();
        Screen::SetResolution(GetParam().width, GetParam().height);
    }
};

class BackFarmTest : public ShapedMapTest {};

// The farm at the back of the first island, behind the fire and water habitats of the back row, shows its fence and
// most of its crops over them at every shape of screen, 60 to 68 % of its picture: it had stood so near behind them
// that they hid most of its crops and 45 to 51 % of its picture, and a player offered that place to build saw little
// of where the farm would stand.
TEST_P(BackFarmTest, ShowsMostOfItsPictureOverTheHabitatsInFrontOfIt) {
    constexpr int kFarm = 5;
    OpenMap(Player(Record(1, 10, 0, Now()) + "," + Record(2, 20, 0, Now()) + "," + Record(kFarm, 1, 0, Now())));
    RunFrames(5);
    // The pixels that the farm's picture changes plainly.
    const auto farmsPixels = [&] {
        const Picture frame = Graphics::CaptureFrame();
        const Ref<SpriteRenderer> farm = Building(kFarm)->GetComponent<SpriteRenderer>();
        farm->SetEnabled(false);
        const Picture without = Graphics::CaptureFrame();
        farm->SetEnabled(true);
        int pixels = 0;
        for (int y = kMargin; y < frame.Height() - kMargin; ++y) {
            for (int x = kMargin; x < frame.Width() - kMargin; ++x) {
                pixels += DiffersAround(frame, without, x, y, 80) ? 1 : 0;
            }
        }
        return pixels;
    };
    const int shown = farmsPixels();
    for (const int habitat : {1, 2}) {
        Building(habitat)->GetComponent<SpriteRenderer>()->SetEnabled(false);
    }
    const int whole = farmsPixels();
    ASSERT_GT(whole, 100) << "the farm is drawn";
    EXPECT_GE(static_cast<float>(shown) / static_cast<float>(whole), 0.58f)
        << shown << " of its " << whole << " pixels show";
}

INSTANTIATE_TEST_SUITE_P(Shapes, BackFarmTest, testing::ValuesIn(kShapes), ShapeName);

class BubbleOverTheFrontRowTest : public ShapedMapTest {};

// A bubble over a habitat of the front row hangs over its own building's picture, its top at that picture's top,
// rather than stand on it and over the habitat right behind, where it read as that one's second bubble: of the
// bubble's area, no more than two fifths reach over the box that the habitat behind stands in, where all of it did.
// A habitat of the back row, with no building behind it, keeps its bubble just over its top.
// Where the view stands back the bubbles grow with the map's words, but no farther than they stand against their
// buildings at 16:9: on a square screen the hung bubble had covered three fifths of its own habitat's box, where it
// covers a third at 16:9, and the front farm's bubble, standing up between the front habitats, a fifth of the water
// habitat's box behind them.
TEST_P(BubbleOverTheFrontRowTest, HangsOverItsOwnBuildingRatherThanOverTheOneBehind) {
    constexpr int kBack = 1;
    constexpr int kFront = 3;
    constexpr int kBackWater = 2;
    constexpr int kFrontFarm = 6;
    OpenMap(Player(Record(kBack, 10, 1, 0) + "," + Record(kFront, 10, 2, 0) + "," + Record(kBackWater, 20, 0, Now()) +
                   "," + Record(kFrontFarm, 1, 0, 0)));
    RunFrames(5);
    const auto bubbleOf = [&](int node) {
        const auto bubble =
            Ref<VelderEntity>(Building(node)->Entity())->GetComponentInChildren<ClickableTooltipController>();
        return bubble ? Testing::DrawnUiArea(bubble->Entity()) : Rect{};
    };
    // The box that the building stands in, in its picture's plane.
    const auto boxOf = [&](int node) {
        const Ref<BaseBuilding> building = Building(node);
        const Ref<PictureCollider> box = building->GetComponent<PictureCollider>();
        Testing::Extent extent;
        for (const float x : {-0.5f, 0.5f}) {
            for (const float y : {-0.5f, 0.5f}) {
                extent.Add(building->GetTransform()->TransformPoint(box->center + Vector3{x, y, 0} * box->size));
            }
        }
        return extent.Area();
    };
    const Rect front = bubbleOf(kFront);
    ASSERT_GT(front.width, 0) << "the front habitat shows its bubble";
    const Rect own = boxOf(kFront);
    const Rect behind = boxOf(kBack);
    const Rect over = front.Intersection(behind);
    const float share = over.width * over.height / (front.width * front.height);
    EXPECT_LE(share, 0.4f) << "the bubble's foot and top at " << front.y << " and " << front.YMax()
                           << ", the foot of the habitat behind at " << behind.y;
    EXPECT_GE(front.Center().x, own.x);
    EXPECT_LE(front.Center().x, own.XMax());
    EXPECT_GT(front.y, own.y) << "its tip over its own building";
    const auto shareOf = [](const Rect& box, const Rect& bubble) {
        const Rect covered = bubble.Intersection(box);
        return covered.width * covered.height / (box.width * box.height);
    };
    EXPECT_LE(shareOf(own, front), 0.45f) << "of its own habitat's box, under a bubble " << front.height << " high";
    const Rect farm = bubbleOf(kFrontFarm);
    ASSERT_GT(farm.width, 0) << "the front farm shows its bubble";
    EXPECT_LE(shareOf(boxOf(kBackWater), farm), 0.15f) << "of the habitat behind, under the farm's bubble";

    const Rect back = bubbleOf(kBack);
    EXPECT_GE(back.y, behind.y + behind.height * 0.9f) << "the back habitat's bubble stands over its top";
}

INSTANTIATE_TEST_SUITE_P(Shapes, BubbleOverTheFrontRowTest, testing::ValuesIn(kShapes), ShapeName);

/// A picture whose pixels count their readings: a file's are decoded from it again at each.
class CountedTexture final : public Texture {
public:
    using Texture::Texture;
    Picture ReadPixels() override {
        ++readings;
        return Texture::ReadPixels();
    }
    int readings = 0;
};

// The buildings of the map share a few textures, most of them one sheet of many pictures, and a tap asks a building's
// picture where it is drawn. The sheet is read once, as the first building that shows it is made, for all the
// pictures that its index lists, not again for the first tap on each nor for a building made later; and each picture
// still takes the taps where it alone is drawn: here the left half of a sheet is solid and the right clear, one
// picture of a row of the left half, the other of the right. The sheet is drawn the other way round after its first
// reading, which a second reading would see.
TEST_F(BuildingTapsTest, PicturesOfOneSheetReadItOnceAndEachTakesTapsWhereItIsDrawn) {
    const Testing::ScratchDirectory folder("picture-sheet");
    const auto draw = [&](int solidFrom) {
        Picture half(200, 100);
        for (int y = 0; y < 100; ++y) {
            for (int x = solidFrom; x < solidFrom + 100; ++x) {
                half.At(x, y) = {255, 255, 255, 255};
            }
        }
        ASSERT_TRUE(half.SavePng(folder / "sheet.png"));
    };
    draw(0);
    const auto entry = [](const char* name, int x) {
        return AtlasEntry{.name = name,
                          .file = "sheet.png",
                          .fileWidth = 200,
                          .fileHeight = 100,
                          .x = x,
                          .width = 100,
                          .height = 100};
    };
    ASSERT_TRUE(AtlasIndex::Write(folder / AtlasIndex::kFileName, {entry("solid", 0), entry("clear", 100)}));
    const auto sheet = Make<CountedTexture>(folder / "sheet.png", 200, 100);
    const auto place = [&](float x, const Rect& rect) {
        const Ref<VelderEntity> building = Spawn(fmt::format("position: [{}, 0, 0]\nSpriteRenderer: {{}}", x));
        building->GetComponent<SpriteRenderer>()->SetSprite(Make<Sprite>(sheet, rect));
        building->AddComponent<PictureCollider>();
        return building->GetComponent<PictureCollider>();
    };
    const auto hits = [](const Ref<PictureCollider>& collider, float x) {
        return collider->Raycast({{x, 0, -5}, Vector3::Forward}).has_value();
    };
    const Ref<PictureCollider> solid = place(0, Rect{0, 0, 100, 100});
    EXPECT_TRUE(hits(solid, 0));
    draw(100);
    EXPECT_FALSE(hits(place(10, Rect{100, 0, 100, 100}), 10)) << "a building made after the sheet was read";
    EXPECT_FALSE(hits(solid, 3)) << "beside the picture";
    EXPECT_EQ(sheet->readings, 0) << "read from the file, not through the texture";
}

// A building's picture from a file is read as the building is made, and what was read goes with the texture: the
// same file loaded again after its texture was let go of, here drawn anew meanwhile, is read again, and a building
// given a picture of another texture takes taps where that one is drawn.
TEST_F(BuildingTapsTest, APictureFromAFileIsReadAsItsBuildingIsMadeAndNoneOutlivesItsTexture) {
    const Testing::ScratchDirectory folder("picture-taps");
    const std::string file = folder / "sheet.png";
    const auto draw = [&](int solidFrom) {
        Picture half(200, 100);
        for (int y = 0; y < 100; ++y) {
            for (int x = solidFrom; x < solidFrom + 100; ++x) {
                half.At(x, y) = {255, 255, 255, 255};
            }
        }
        ASSERT_TRUE(half.SavePng(file));
    };
    const auto hitsLeft = [](const Ref<VelderEntity>& building) {
        return building->GetComponent<PictureCollider>()->Raycast({{-0.5f, 0, -5}, Vector3::Forward}).has_value();
    };
    const auto place = [&](const Ref<Texture>& texture) {
        const Ref<VelderEntity> building = Spawn("SpriteRenderer: {}");
        building->GetComponent<SpriteRenderer>()->SetSprite(Make<Sprite>(texture, Rect{0, 0, 200, 100}));
        building->AddComponent<PictureCollider>();
        return building;
    };

    draw(0);
    auto texture = Make<CountedTexture>(file, 200, 100);
    const Ref<VelderEntity> building = place(texture);
    EXPECT_TRUE(hitsLeft(building));
    EXPECT_EQ(texture->readings, 0) << "read from the file, not through the texture";

    draw(100);
    EXPECT_TRUE(hitsLeft(building)) << "the same texture keeps what it read";
    Destroy(building);
    RunFrames(1);
    texture = Make<CountedTexture>(file, 200, 100);
    EXPECT_FALSE(hitsLeft(place(texture)));

    Picture solid(200, 100, {255, 255, 255, 255});
    const Ref<VelderEntity> other = place(texture);
    other->GetComponent<SpriteRenderer>()->SetSprite(
        Make<Sprite>(Make<Texture>(std::move(solid)), Rect{0, 0, 200, 100}));
    EXPECT_TRUE(hitsLeft(other));

    // A file gone before it is read is the texture's to report, and its placeholder takes the taps.
    std::filesystem::remove(file);
    ExpectLoggedError("is missing or damaged");
    const auto lost = Make<CountedTexture>(file, 200, 100);
    EXPECT_TRUE(hitsLeft(place(lost)));
    EXPECT_EQ(lost->readings, 1);
}

// A pointer that stands still over the map is cast again in every frame, and what it hit is kept while nothing that it
// could hit has changed: a picture swapped, flipped or hidden under it changes what it hits at once. Here the
// pictures are drawn in their lower left quarter alone, and the pointer stands over that quarter of one, far from
// the map.
TEST_F(BuildingTapsTest, APointerStandingStillSeesAPictureSwappedFlippedOrHiddenUnderIt) {
    Picture quarter(100, 100);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 50; ++x) {
            quarter.At(x, y) = {255, 255, 255, 255};
        }
    }
    const auto drawn = Make<Sprite>(Make<Texture>(std::move(quarter)), Rect{0, 0, 100, 100});
    const auto clear = Make<Sprite>(Make<Texture>(Picture(100, 100)), Rect{0, 0, 100, 100});
    const Ref<VelderEntity> eye = Spawn("position: [1000, 1000, -10]\nCamera: {}\nPhysicsRaycaster: {}");
    const Ref<VelderEntity> building =
        Spawn("position: [1000.25, 1000.25, 0]\nSpriteRenderer: {}\nPictureCollider: {}");
    building->SetName("Farm");
    const Ref<SpriteRenderer> picture = building->GetComponent<SpriteRenderer>();
    picture->SetSprite(drawn);
    const auto hit = [&] {
        PointerEventData pointer(EventSystem::Current());
        pointer.position = Screen::Size() / 2;
        std::vector<RaycastResult> results;
        eye->GetComponent<PhysicsRaycaster>()->Raycast(pointer, results);
        return results.empty() ? std::string() : results.front().entity->Name();
    };
    EXPECT_EQ(hit(), "Farm");
    const struct {
        const char* change;
        std::function<void()> make;
        const char* hit;
    } cases[] = {
        {"flipped across", [&] { picture->SetFlipX(true); }, ""},
        {"flipped back", [&] { picture->SetFlipX(false); }, "Farm"},
        {"flipped upside down", [&] { picture->SetFlipY(true); }, ""},
        {"turned up again", [&] { picture->SetFlipY(false); }, "Farm"},
        {"swapped for a clear one", [&] { picture->SetSprite(clear); }, ""},
        {"given its picture back", [&] { picture->SetSprite(drawn); }, "Farm"},
        {"hidden", [&] { picture->SetEnabled(false); }, ""},
        {"shown", [&] { picture->SetEnabled(true); }, "Farm"},
        {"moved half its width to the right",
         [&] { building->GetTransform()->SetLocalPosition({1000.75f, 1000.25f, 0}); }, ""},
    };
    for (const auto& [change, make, expected] : cases) {
        SCOPED_TRACE(change);
        make();
        RunFrames(1);
        EXPECT_EQ(hit(), expected);
    }
}

} // namespace
