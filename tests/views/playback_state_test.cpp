// Playback's state table and tick rules, stepped by a manual clock against a recording host.
#include "views/playback.h"
#include "views/playback_clock.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Stands in for the window around a Playback: tests set the plain fields, the hooks read them at
// call time, and the two vectors record what Playback asked to be shown. The hooks capture this,
// so a Host must stay where it was built. Playback is declared last and is therefore destroyed
// before the fields its hooks use.
struct Host {
  int rows = 0;
  std::optional<session::RowSpan> zoom;
  bool window = false;
  double left = 0;
  double right = 0;
  std::vector<int> shown;  // rows passed to SetCurrentPoint
  std::vector<views::PlaybackState> faces;
  views::ManualPlaybackClock* clock = nullptr;
  std::unique_ptr<views::Playback> playback;

  explicit Host(int rows) {
    this->rows = rows;
    auto c = std::make_unique<views::ManualPlaybackClock>();
    // Taken before the move below, which empties c. Playback owns the clock from then on, and this
    // pointer is only borrowed for stepping it.
    clock = c.get();
    views::Playback::Hooks hooks;
    hooks.windowMode = [this] { return window; };
    hooks.leftFrame = [this] { return left; };
    hooks.rightFrame = [this] { return right; };
    // As the list does: selecting a row outside the model changes nothing.
    hooks.setCurrentPoint = [this](int row) { shown.push_back(row); };
    hooks.showFaces = [this](views::PlaybackState s) { faces.push_back(s); };
    hooks.rowCount = [this] { return this->rows; };
    hooks.zoomRange = [this] { return zoom; };
    playback = std::make_unique<views::Playback>(std::move(c), hooks);
  }
  // Both ends are included, unlike the playback window, whose end row is not played.
  std::vector<int> range(int from, int to) const {
    std::vector<int> r;
    for (int i = from; i <= to; ++i) r.push_back(i);
    return r;
  }
};

TEST(PlaybackState, TenRowLogShowsRowsOneToNineThenStopsOnRowZero) {
  Host h(10);
  h.playback->command(2);
  EXPECT_TRUE(h.playback->isRunning());
  EXPECT_EQ(h.clock->advance(499), 0);
  EXPECT_TRUE(h.shown.empty());
  // A tick moves on before it shows, so the first one shows row 1 and row 0 never appears while
  // playing. Eight more ticks reach row 9.
  EXPECT_EQ(h.clock->advance(1), 1);
  EXPECT_EQ(h.shown, std::vector<int>{1});
  h.clock->advance(8 * 500);
  EXPECT_EQ(h.shown, h.range(1, 9));
  EXPECT_EQ(h.playback->state(), views::PlaybackState::Playing);
  // The tenth tick runs off the end: Stop, back to row 0, timer off.
  EXPECT_EQ(h.clock->advance(500), 1);
  EXPECT_EQ(h.shown.back(), 0);
  EXPECT_EQ(h.playback->row(), 0);
  EXPECT_FALSE(h.playback->isRunning());
  EXPECT_EQ(h.playback->state(), views::PlaybackState::Stopped);
  EXPECT_EQ(h.clock->advance(5000), 0);
}

TEST(PlaybackState, WindowSelectionPlaysUpToButNotIncludingItsEnd) {
  Host h(1000);
  h.window = true;
  h.left = 100.2;
  h.right = 199.5;  // rounds half to even: 200
  h.playback->stop();
  EXPECT_EQ(h.shown, std::vector<int>{100});
  // Stop shows the window's first row but leaves the playback row at 0. The next play still begins
  // at 100, because a tick that finds itself before the window jumps to its start.
  EXPECT_EQ(h.playback->row(), 0);
  h.shown.clear();
  h.playback->play();
  // One hundred ticks cover rows 100 to 199. The next one would reach 200, the excluded end, so it
  // stops instead.
  h.clock->advance(100 * 500);
  EXPECT_EQ(h.shown, h.range(100, 199));
  h.shown.clear();
  h.clock->advance(500);
  // Off the end: the window start again, CurrentIndex back to 0 (the scroll bar follows it).
  EXPECT_EQ(h.shown, std::vector<int>{100});
  EXPECT_EQ(h.playback->row(), 0);
  EXPECT_EQ(h.playback->state(), views::PlaybackState::Stopped);
}

TEST(PlaybackState, ZoomedWindowUsesTheZoomRange) {
  Host h(1000);
  h.window = true;
  h.left = 10;
  h.right = 900;
  // With a zoom set, the frames at 10 and 900 no longer matter. Three ticks show 300 to 302, and
  // the fourth reaches 303, stops and shows the start row again.
  h.zoom = session::RowSpan{300, 303};
  EXPECT_EQ(h.playback->windowLimits(), (std::pair<int, int>{300, 303}));
  h.playback->play();
  h.clock->advance(4 * 500);
  EXPECT_EQ(h.shown, (std::vector<int>{300, 301, 302, 300}));
  EXPECT_FALSE(h.playback->isRunning());
}

TEST(PlaybackState, PauseKeepsTheRowAndAListSelectionMovesTheResumePoint) {
  Host h(1000);
  h.playback->setRow(149);
  h.playback->play();
  h.clock->advance(500);
  ASSERT_EQ(h.shown.back(), 150);
  h.playback->pause();
  EXPECT_FALSE(h.playback->isRunning());
  // Time that passes during a pause is not made up later: no ticks are owed when play resumes.
  EXPECT_EQ(h.clock->advance(2000), 0);
  EXPECT_EQ(h.playback->row(), 150);
  h.playback->setRow(40);  // what a list selection does
  h.playback->play();
  h.clock->advance(500);
  EXPECT_EQ(h.shown.back(), 41);
}

TEST(PlaybackState, FacesFollowTheStateTable) {
  using views::PlaybackButton;
  using views::PlaybackState;
  struct Case {
    PlaybackState state;
    bool stop, pause, play;
  };
  const Case cases[] = {{PlaybackState::Stopped, true, false, false},
                        {PlaybackState::Paused, false, true, false},
                        {PlaybackState::Playing, false, false, true},
                        {PlaybackState::Idle, false, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(views::isEngaged(c.state, PlaybackButton::Stop), c.stop);
    EXPECT_EQ(views::isEngaged(c.state, PlaybackButton::Pause), c.pause);
    EXPECT_EQ(views::isEngaged(c.state, PlaybackButton::Play), c.play);
  }
  Host h(10);
  h.playback->command(2);
  h.playback->command(1);
  h.playback->command(0);
  h.playback->command(0);  // pressing the current state's button repeats it
  h.playback->idle();
  h.playback->command(7);  // no such button
  EXPECT_EQ(h.faces, (std::vector<PlaybackState>{PlaybackState::Playing, PlaybackState::Paused, PlaybackState::Stopped,
                                                 PlaybackState::Stopped, PlaybackState::Idle}));
  // Each of the two stops shows row 0 once. Play, pause and idle change the faces without
  // selecting a row, and the unknown command 7 leaves no trace in either record.
  EXPECT_EQ(h.shown, (std::vector<int>{0, 0}));
  EXPECT_FALSE(h.playback->isRunning());
}

TEST(PlaybackState, StopOutsideWindowModeShowsRowZero) {
  Host h(500);
  h.playback->setRow(321);
  // Were the frames used here, stop would show row 50 instead of row 0.
  h.left = 50;  // frames ignored while window mode is off
  h.playback->stop();
  EXPECT_EQ(h.shown, std::vector<int>{0});
  EXPECT_EQ(h.playback->row(), 0);
}

TEST(PlaybackState, TickBeforeTheWindowJumpsToItsStart) {
  Host h(1000);
  h.window = true;
  h.left = 500;
  h.right = 510;
  h.playback->setRow(3);
  h.playback->play();
  // The step from row 3 would give 4, which is before the window. The same tick goes straight to
  // 500, so no row outside the window is shown on the way.
  h.clock->advance(500);
  EXPECT_EQ(h.shown, std::vector<int>{500});
}

TEST(PlaybackState, EmptyLogStopsAtTheFirstTick) {
  Host h(0);
  h.playback->play();
  // With no rows, the first step is already past the end, so the tick becomes a stop. Stop still
  // asks for row 0 although the log has none, so the host's setCurrentPoint hook must accept a row
  // outside the model.
  h.clock->advance(500);
  EXPECT_EQ(h.shown, std::vector<int>{0});
  EXPECT_EQ(h.playback->state(), views::PlaybackState::Stopped);
}

}  // namespace
