/*
 * Fixes the arithmetic of the window frames with worked numbers: where they start, which moves are
 * accepted, and how fractional positions become whole rows.
 */
#include "views/window_frames.h"

#include <gtest/gtest.h>

namespace {

using views::FramePositions;
using views::RowSpan;

TEST(WindowFrames, StartATenthOfTheRowsInFromEachEnd) {
  // 1001 rows end at row 1000, so a tenth in from each end is 100 and 900.
  const FramePositions f = views::initialFrames(1001);
  EXPECT_DOUBLE_EQ(f.left, 100);
  EXPECT_DOUBLE_EQ(f.right, 900);
  const FramePositions small = views::initialFrames(11);
  EXPECT_DOUBLE_EQ(small.left, 1);
  EXPECT_DOUBLE_EQ(small.right, 9);
}

TEST(WindowFrames, MovesThatCrossTheOtherFrameOrLeaveTheRowsAreRefused) {
  const FramePositions frames{100, 900};
  struct Case {
    int frame;
    double to;
    bool accepted;
  };
  // Both limits are exclusive: frame 0 must stay between 0 and 900, frame 1 between 100 and 1000.
  const Case cases[] = {
      {0, 0, false},   {0, 0.5, true},   {0, 899.9, true}, {0, 900, false},  {0, 950, false},  {0, -5, false},
      {1, 100, false}, {1, 100.1, true}, {1, 999.9, true}, {1, 1000, false}, {1, 1200, false}, {1, 50, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(views::frameMoveAccepted(c.frame, c.to, frames, 1001), c.accepted) << c.frame << " to " << c.to;
}

TEST(WindowFrames, SelectionRoundsDownAndZoomRoundsHalfToEven) {
  EXPECT_EQ(views::zoomRows({100.4, 200.6}), (RowSpan{100, 201}));
  EXPECT_EQ(views::selectionRows({100.4, 200.6}), (RowSpan{100, 200}));
  // Both positions are exact halves: 100.5 goes down to 100 and 201.5 up to 202, each to the even
  // row.
  EXPECT_EQ(views::zoomRows({100.5, 201.5}), (RowSpan{100, 202}));
  EXPECT_EQ(views::selectionRows({99.999, 900}), (RowSpan{99, 900}));
}

}  // namespace
