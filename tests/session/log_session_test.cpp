// The open/close/reload cycle of the session on real files, without any widget.
#include "session/log_session.h"
#include "support/test_env.h"

#include <QSignalSpy>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Each literal ends right after \xba because a hex escape takes in every hex digit that follows:
// written together, "\xba10" would be read as one larger number. The byte is the Latin-1 degree
// sign.
const QByteArray kThreeRows =
    "Date,Time,RPM,EGT,Longitude,Latitude\r\n"
    "01/01/15,10:00:01,60000,500,002\xba"
    "10.1234E,41\xba"
    "23.4567N\r\n"
    "01/01/15,10:00:02,65000,650,002\xba"
    "10.2000E,41\xba"
    "23.5000N\r\n"
    "01/01/15,10:00:03,61000,640,002\xba"
    "10.3000E,41\xba"
    "23.6000N\r\n";
// The second line is shaped like a data row, so the file is refused although it is not empty of
// data.
const QByteArray kNoHeader = "no header here\r\n01/06/21,10:00:00,9999\r\n";

// Every signal of the session, in order, named by what it says.
struct Recorder {
  // The lambdas capture this and have no context object, so the connections last as long as the
  // session does. Declare the recorder after the session, and emit nothing once it is gone.
  explicit Recorder(session::LogSession& s) {
    using S = session::LogSession;
    QObject::connect(&s, &S::opened, [this](const QString& name) { seen << "opened " + name; });
    QObject::connect(&s, &S::refused, [this](const QString& name, const QString& text) {
      seen << "refused " + name;
      texts << text;
    });
    QObject::connect(&s, &S::closed, [this] { seen << "closed"; });
    QObject::connect(&s, &S::aboutToReload, [this] { seen << "aboutToReload"; });
    QObject::connect(&s, &S::reloaded, [this] { seen << "reloaded"; });
    QObject::connect(&s, &S::rangeChanged, [this] { seen << "range"; });
    QObject::connect(&s, &S::windowChanged, [this] { seen << "window"; });
    QObject::connect(&s, &S::currentRowChanged, [this](int row) { seen << QString("row %1").arg(row); });
  }
  QStringList seen;
  // Filled by refusals only, so texts[0] belongs to the first "refused" entry in seen, not to
  // seen[0].
  QStringList texts;
};

}  // namespace

TEST(LogSession, OpensAFileAndRefusesABadOneWithoutChangingTheOpenLog) {
  testing_env::writeLog("Good", kThreeRows);
  testing_env::writeLog("Bad", kNoHeader);
  session::LogSession s;
  Recorder r(s);
  ASSERT_TRUE(s.open("Good"));
  EXPECT_EQ(s.name(), "Good");
  EXPECT_TRUE(s.isOpen());
  EXPECT_EQ(s.rowCount(), 3);
  EXPECT_EQ(s.lastOutcome(), session::LoadOutcome::Read);
  EXPECT_TRUE(s.hasFix());
  EXPECT_TRUE(s.path().endsWith("Good.txt"));

  EXPECT_FALSE(s.open("Bad"));
  // The exact list also shows that a refused open emits no "closed" or second "opened" for the log
  // that stays.
  EXPECT_EQ(r.seen, (QStringList{"opened Good", "refused Bad"}));
  ASSERT_EQ(r.texts.size(), 1);
  EXPECT_TRUE(r.texts[0].contains("Bad.txt")) << r.texts[0].toStdString();
  EXPECT_EQ(s.name(), "Good") << "the open log keeps its name and rows";
  EXPECT_EQ(s.rowCount(), 3);
}

// A missing file is not a refusal: open() succeeds, the name is taken and the rows of the log
// before it are gone.
TEST(LogSession, ANameWithoutFileIsOpenWithoutRowsAndABlankNameCloses) {
  testing_env::writeLog("Good", kThreeRows);
  session::LogSession s;
  Recorder r(s);
  s.open("Good");
  ASSERT_TRUE(s.open("Gone"));
  EXPECT_TRUE(s.isOpen());
  EXPECT_EQ(s.rowCount(), 0);
  EXPECT_EQ(s.lastOutcome(), session::LoadOutcome::NoFile);
  EXPECT_FALSE(s.hasFix());

  s.open("   ");
  EXPECT_FALSE(s.isOpen());
  EXPECT_EQ(s.rowCount(), 0);
  // Going from one log to another tells only "opened"; "closed" comes when no log is left open.
  EXPECT_EQ(r.seen, (QStringList{"opened Good", "opened Gone", "closed"}));
}

TEST(LogSession, ReloadReadsTheChangedFileAndDropsTheRowsWhenItIsRefused) {
  const QString path = testing_env::writeLog("Flight", kThreeRows);
  session::LogSession s;
  s.open("Flight");
  // Connected after the open, so the list below starts with the first reload.
  Recorder r(s);
  s.reload();
  EXPECT_EQ(s.rowCount(), 3);
  EXPECT_EQ(s.lastOutcome(), session::LoadOutcome::Read);

  // The added row has empty coordinates and still counts, making 3 + 1 = 4 rows.
  testing_env::writeBytes(path, QByteArray(kThreeRows) + "01/01/15,10:00:04,1,2,,\r\n");
  s.reload();
  EXPECT_EQ(s.rowCount(), 4) << "the grown file is read again";

  testing_env::writeBytes(path, kNoHeader);
  s.reload();
  EXPECT_EQ(s.lastOutcome(), session::LoadOutcome::RowsDropped);
  EXPECT_EQ(s.rowCount(), 0);
  EXPECT_TRUE(s.isOpen()) << "the log stays open without rows";
  // Three reloads, each bracketed by "aboutToReload" and "reloaded". The refused one keeps the
  // bracket too, with the refusal inside it, so a listener that lets go of rows on the first
  // signal can count on the second.
  EXPECT_EQ(r.seen, (QStringList{"aboutToReload", "reloaded", "aboutToReload", "reloaded", "aboutToReload",
                                 "refused Flight", "reloaded"}));

  s.close();
  s.reload();  // nothing open: nothing read
  // Had the reload told anything, "closed" would no longer be the last entry.
  EXPECT_EQ(r.seen.back(), "closed");
}

TEST(LogSession, ZoomAndCurrentRowAreToldAndAnOpenResetsTheZoom) {
  testing_env::writeLog("Flight", kThreeRows);
  session::LogSession s;
  s.open("Flight");
  Recorder r(s);
  s.zoomTo({1, 2});
  EXPECT_TRUE(s.zoomed());
  EXPECT_EQ(s.zoomRange(), (session::RowSpan{1, 2}));
  s.setCurrentRow(2);
  // The same row again is told again: the session does not filter out repeats, as the two "row 2"
  // entries below show.
  s.setCurrentRow(2);
  EXPECT_EQ(s.currentRow(), 2);
  s.zoomOut();
  EXPECT_FALSE(s.zoomed());
  // Zoomed out, the span runs from 0 to the row count, 3 here, while the last row's index is 2.
  EXPECT_EQ(s.zoomRange(), (session::RowSpan{0, 3}));
  s.zoomTo({0, 1});
  s.open("Flight");
  EXPECT_FALSE(s.zoomed());
  // The three "range" entries are zoomTo, zoomOut and zoomTo. The reset done by open() adds none,
  // so whoever shows the zoom must also refresh it on "opened".
  EXPECT_EQ(r.seen, (QStringList{"range", "row 2", "row 2", "range", "range", "opened Flight"}));
}

// No log is open here: the window mode and its frames do not depend on one. Setting the frames
// while the mode is off is told as well, which gives three "window" entries for three calls.
TEST(LogSession, WindowModeAndItsFramesAreTold) {
  session::LogSession s;
  Recorder r(s);
  EXPECT_FALSE(s.windowModeOn());
  s.setFrames({100.5, 900.25});
  s.setWindowMode(true);
  EXPECT_TRUE(s.windowModeOn());
  EXPECT_DOUBLE_EQ(s.frames().left, 100.5);
  EXPECT_DOUBLE_EQ(s.frames().right, 900.25);
  s.setWindowMode(false);
  EXPECT_FALSE(s.windowModeOn());
  EXPECT_EQ(r.seen, (QStringList{"window", "window", "window"}));
}

TEST(LogSession, InPlaceLogsAreReadWhereTheyLie) {
  const QString outside = testing_env::outsideFolder() + "/far.txt";
  testing_env::writeBytes(outside, kThreeRows);
  session::LogSession s;
  // Ties the name to a path outside the data folder; it has to come before open(), which looks the
  // name up.
  s.readInPlace("far", outside);
  ASSERT_TRUE(s.open("far"));
  EXPECT_EQ(s.path(), outside);
  EXPECT_EQ(s.rowCount(), 3);
}
