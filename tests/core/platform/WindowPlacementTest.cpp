// Tests of the keep-on-screen rule for a restored window and the placement key names.
#include "platform/WindowPlacement.h"

#include <gtest/gtest.h>

namespace brevora {
namespace {

TEST(WindowPlacement, KeyNamesFollowTheApplicationWindowAndScreen) {
  EXPECT_EQ(WindowPlacementKey("brevora", "MainForm"), "Software\\KORVANE\\WindowPos\\brevora\\MainForm");
  EXPECT_EQ(ScreenSizeKey(1920, 1080), "1920X1080");
}

TEST(KeepOnScreen, MovesAndShrinksWindowsIntoTheScreen) {
  const struct {
    PlacementRect in;
    int frame;
    PlacementRect out;
  } cases[] = {
      {{100, 50, 1050, 702}, 0, {100, 50, 1050, 702}},         // fits: unchanged
      {{-40, -10, 910, 642}, 0, {0, 0, 950, 652}},             // off the left and top edge
      {{1000, 700, 1950, 1352}, 0, {330, 372, 1280, 1024}},    // beyond the right and bottom edge
      {{0, 0, 3000, 2000}, 0, {0, 0, 1280, 1050}},             // too big: screen width, screen height + caption
      {{-8, -8, 1288, 1050}, 8, {8, 8, 1304, 1066}},           // maximised: the frame widens the limits
  };
  for (const auto& c : cases) {
    const PlacementRect r = KeepOnScreen(c.in, 1280, 1024, c.frame, 26);
    EXPECT_EQ(r.left, c.out.left);
    EXPECT_EQ(r.top, c.out.top);
    EXPECT_EQ(r.right, c.out.right);
    EXPECT_EQ(r.bottom, c.out.bottom);
  }
}

}  // namespace
}  // namespace brevora
