#include "skin/focus_order.h"

#include <gtest/gtest.h>

#include <vector>

namespace q350::skin {
namespace {

std::vector<std::size_t> Order(std::initializer_list<Rect> rects) {
    const std::vector<Rect> list(rects);
    return ReadingOrder(list);
}

TEST(ReadingOrder, RowsReadLeftToRightWhateverTheirHeightsAndCreationOrder) {
    // Two rows of labels created right to left and with a few pixels of difference in their tops
    // and heights, as the mouse page's shaped labels are.
    EXPECT_EQ(Order({{300, 402, 360, 420},
                     {100, 398, 160, 418},
                     {200, 400, 260, 424},
                     {100, 425, 160, 441},
                     {200, 424, 260, 440}}),
              (std::vector<std::size_t>{1, 2, 0, 3, 4}));
}

TEST(ReadingOrder, ASmallControlBesideATallOneIsOnItsLineButNotOnTheNext) {
    // A slider 40 high with a check box at its middle, then a button below the slider's middle.
    EXPECT_EQ(Order({{200, 100, 400, 140}, {10, 110, 30, 130}, {10, 125, 60, 150}}),
              (std::vector<std::size_t>{1, 0, 2}));
    // Stacked buttons of one column read top to bottom.
    EXPECT_EQ(Order({{10, 60, 50, 80}, {10, 0, 50, 20}, {10, 30, 50, 50}}),
              (std::vector<std::size_t>{1, 2, 0}));
    EXPECT_TRUE(Order({}).empty());
    // Empty rectangles (a control not yet placed) still get a place.
    EXPECT_EQ(Order({{5, 5, 5, 5}, {0, 0, 0, 0}}), (std::vector<std::size_t>{1, 0}));
}

TEST(NextStop, TabWrapsAtBothEndsAndEntersFromOutside) {
    EXPECT_EQ(NextStop(3, 0, false), 1);
    EXPECT_EQ(NextStop(3, 2, false), 0);
    EXPECT_EQ(NextStop(3, 0, true), 2);
    EXPECT_EQ(NextStop(3, -1, false), 0);
    EXPECT_EQ(NextStop(3, -1, true), 2);
    EXPECT_EQ(NextStop(3, 7, false), 0);
    EXPECT_EQ(NextStop(0, -1, false), -1);
    EXPECT_EQ(NextStop(1, 0, true), 0);
}

TEST(NextInGroup, ArrowsStayInTheGroupAndWrap) {
    // Stops: a button, three radios of group 1, a button, two radios of group 2.
    const std::vector<int> groups{0, 1, 1, 1, 0, 2, 2};
    EXPECT_EQ(NextInGroup(groups, 1, ArrowStep::Next), 2);
    EXPECT_EQ(NextInGroup(groups, 3, ArrowStep::Next), 1);
    EXPECT_EQ(NextInGroup(groups, 1, ArrowStep::Previous), 3);
    EXPECT_EQ(NextInGroup(groups, 6, ArrowStep::Next), 5);
    EXPECT_EQ(NextInGroup(groups, 0, ArrowStep::Next), -1);  // not a radio button
    EXPECT_EQ(NextInGroup(std::vector<int>{0, 4, 0}, 1, ArrowStep::Next), -1);  // alone
    EXPECT_EQ(NextInGroup(groups, 9, ArrowStep::Next), -1);
}

TEST(SliderPosAfterKey, KeysStepInsideTheRange) {
    EXPECT_EQ(SliderPosAfterKey(5, 1, 82, SliderKey::Raise), 6);
    EXPECT_EQ(SliderPosAfterKey(82, 1, 82, SliderKey::Raise), 82);
    EXPECT_EQ(SliderPosAfterKey(1, 1, 82, SliderKey::Lower), 1);
    EXPECT_EQ(SliderPosAfterKey(5, 1, 82, SliderKey::PageRaise), 13);
    EXPECT_EQ(SliderPosAfterKey(5, 1, 82, SliderKey::PageLower), 1);
    EXPECT_EQ(SliderPosAfterKey(2, 0, 3, SliderKey::PageRaise), 3);  // a small range steps by one
    EXPECT_EQ(SliderPosAfterKey(40, 0, 30, SliderKey::Lower), 30);   // a value outside comes back in
    EXPECT_EQ(SliderPosAfterKey(7, 0, 30, SliderKey::Lowest), 0);
    EXPECT_EQ(SliderPosAfterKey(7, 0, 30, SliderKey::Highest), 30);
    EXPECT_EQ(SliderPosAfterKey(7, 5, 4, SliderKey::Raise), 5);
}

}  // namespace
}  // namespace q350::skin
