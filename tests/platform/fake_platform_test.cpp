/*
 * Exercises the fake keyboard, clock, sound, mouse, terminal and file system that let tests run
 * from a script. Keys and clicks are queued with push calls and read back through the platform's
 * interfaces, while time is virtual and moves on as idle is called. A test that waits for a later
 * key or for sound to end therefore has to keep calling idle. The file tests use a separate
 * in-memory store whose failures are set by name.
 */
#include "platform/fake_platform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/cp437.h"

namespace gp::test {
namespace {

TEST(FakePlatform, KeysComeInOrderAndLaterKeysWaitForTheirTime) {
  FakePlatform p;
  TextScreen screen;
  p.push_keys("1\r");
  p.push_function_key(1);
  p.push_key_at(5.0, Key('x'));
  EXPECT_EQ(p.keyboard().read_key(), Key('1'));
  EXPECT_EQ(p.keyboard().read_key(), Key('\r'));
  EXPECT_EQ(p.keyboard().read_key(), key::kF1);
  // A key is still queued here, but it is due only at 5.0, so the read returns no key instead of
  // waiting.
  EXPECT_EQ(p.keyboard().read_key(), key::kNone);
  while (p.now() < 5.0) p.idle(screen);
  EXPECT_EQ(p.keyboard().read_key(), Key('x'));
}

TEST(FakePlatform, DiscardDropsOnlyKeysAlreadyDue) {
  FakePlatform p;
  p.push_keys("ab");
  p.push_key_at(1.0, Key('c'));
  // The clock still stands at 0: "a" and "b" are due and go, while "c", due at 1.0, stays.
  p.keyboard().discard_keys();
  EXPECT_EQ(p.keys_waiting(), 1u);
}

TEST(FakePlatform, IdleAdvancesTheClockAndTheTimeOfDayWrapsAtMidnight) {
  FakePlatform p;
  TextScreen screen;
  p.set_idle_step(1.0);
  p.set_time_of_day(86400 - 1.5);
  // The time set is 86398.5 seconds, and the text drops the half second instead of rounding up.
  // Two idles of one second then reach 86400.5, which is half a second past midnight.
  EXPECT_EQ(p.clock().time_of_day_text(), "23:59:58");
  p.idle(screen);
  p.idle(screen);
  EXPECT_EQ(p.clock().time_of_day_text(), "00:00:00");
  EXPECT_NEAR(p.clock().seconds_since_midnight(), 0.5, 1.0 / 18.2);
  // The monotonic clock counts only the two idle seconds; neither setting the time of day nor
  // passing midnight affects it.
  EXPECT_DOUBLE_EQ(p.clock().monotonic_seconds(), 2.0);
}

TEST(FakePlatform, TimeOfDayHasClockTickResolution) {
  FakePlatform p;
  p.set_time_of_day(100.0);
  const double t = p.clock().seconds_since_midnight();
  // The reading is a whole number of ticks of 1/18.2 second, rounded down: not later than the time
  // set, and less than one tick before it.
  EXPECT_NEAR(t * 18.2, std::round(t * 18.2), 1e-6);
  EXPECT_LE(t, 100.0);
  EXPECT_GT(t, 100.0 - 1 / 18.2);
}

TEST(FakePlatform, SoundQueueRunsOnTheVirtualClock) {
  FakePlatform p;
  TextScreen screen;
  p.sound().tone(440, 18.2);  // one second
  p.sound().play("MBT120L4CD");
  // The queue counts notes, so the tone and the tune's C and D make 3, while the log below holds
  // the tune as one entry with two notes.
  EXPECT_EQ(p.sound().queue_length(), 3);
  int idles = 0;
  while (p.sound().queue_length() > 0) {
    p.idle(screen);
    ++idles;
  }
  // A quarter note at tempo 120 lasts half a second, so 1 + 2 * 0.5 = 2. The tolerance leaves room
  // for the last idle step to overshoot.
  EXPECT_NEAR(p.now(), 2.0, 0.011);  // 1 s tone + two quarter notes at T120
  ASSERT_EQ(p.sound_log().size(), 2u);
  EXPECT_FALSE(p.sound_log()[0].is_tune);
  EXPECT_EQ(p.sound_log()[1].music, "MBT120L4CD");
  EXPECT_EQ(p.sound_log()[1].notes.size(), 2u);
  EXPECT_EQ(p.tone_frequencies(), std::vector<double>{440});
}

TEST(FakePlatform, ClickGivesPressThenReleaseAtTheReleaseCell) {
  FakePlatform p;
  TextScreen screen;
  p.present(screen);
  EXPECT_EQ(p.mouse().reset(), 2);
  p.push_click_at(0, 5, 30, 1, 6, 34);
  MouseState s = p.mouse().state();
  EXPECT_EQ(s.buttons, 1);
  // Mouse positions count 8 units to a cell from zero, while rows and columns count from 1: column
  // 30 gives 29 * 8 = 232 and row 5 gives 32.
  EXPECT_EQ(s.x, 29 * 8);
  EXPECT_EQ(s.y, 4 * 8);
  // The next read alone brings the release; no idle is needed between the two.
  s = p.mouse().state();
  EXPECT_EQ(s.buttons, 0);
  EXPECT_EQ(s.x / 8 + 1, 34);
  EXPECT_EQ(s.y / 8 + 1, 6);
}

TEST(FakePlatform, ClicksNeedAMouse) {
  FakePlatform p;
  p.set_mouse_buttons(0);
  EXPECT_EQ(p.mouse().reset(), 0);
  p.push_click(5, 30);
  EXPECT_EQ(p.mouse().state().buttons, 0);
  // A click made without a mouse is not kept for later.
  EXPECT_EQ(p.clicks_waiting(), 0u);
}

// The platform knows no game layout: a click on a legend label is a click like any other.
TEST(FakePlatform, ClickOnTheLegendRowsIsARawClick) {
  FakePlatform p;
  TextScreen screen;
  screen.locate(25, 18);
  screen.print("F3/F4=WHITE/BLACK");
  p.present(screen);
  p.mouse().reset();
  // The label starts in column 18, so "BLACK" covers columns 30 to 34 and this click lands on its
  // "L".
  p.push_click(25, 31);  // on "BLACK"
  EXPECT_EQ(p.keyboard().read_key(), key::kNone);
  const MouseState press = p.mouse().state();
  EXPECT_EQ(press.buttons, 1);
  EXPECT_EQ(press.x / 8 + 1, 31);
  EXPECT_EQ(press.y / 8 + 1, 25);
  EXPECT_EQ(p.mouse().state().buttons, 0);
}

TEST(FakePlatform, SmallTerminalHidesTheScreen) {
  FakePlatform p;
  EXPECT_TRUE(p.screen_visible());
  // One row too few, and below one column too few, is enough to hide the 25 by 80 screen.
  p.set_terminal_size(24, 80);
  EXPECT_FALSE(p.screen_visible());
  p.set_terminal_size(25, 79);
  EXPECT_FALSE(p.screen_visible());
  p.set_terminal_size(30, 100);
  EXPECT_TRUE(p.screen_visible());
}

TEST(FakePlatform, WaitingForeverFailsFastWithTheScreen) {
  FakePlatform p;
  TextScreen screen;
  screen.print("STUCK HERE");
  p.set_idle_limit(1000);
  try {
    // Only the exception ends this loop; its message carries the screen's text, so a stuck test
    // shows where it was waiting.
    for (;;) p.idle(screen);
  } catch (const FakePlatformStuck& e) {
    EXPECT_NE(std::string(e.what()).find("STUCK HERE"), std::string::npos);
    EXPECT_LE(p.idle_count(), 1001);
    return;
  }
}

TEST(FakePlatform, KeyDueLaterIsNotAHang) {
  FakePlatform p;
  TextScreen screen;
  // The limit is far below the 100 idles needed, so the test passes only if waiting for a key
  // already scheduled does not count as being stuck.
  p.set_idle_limit(10);
  p.push_key_at(1.0, Key('k'));  // 100 idles away
  Key key;
  while ((key = p.keyboard().read_key()).empty()) p.idle(screen);
  EXPECT_EQ(key, Key('k'));
}

TEST(FakeFileSystem, InjectedFailuresKeepTheOldContent) {
  FakeFileSystem files;
  files.put("A", "old");
  files.set_fault("A", FileFault::kNoSpace);
  EXPECT_FALSE(files.write_file("A", "new"));
  EXPECT_FALSE(files.check_writable("A"));
  EXPECT_EQ(files.get("A"), "old");
  // The name "*" makes the fault apply to a file that has none of its own, here "B".
  files.set_fault("*", FileFault::kCannotCreate);
  EXPECT_FALSE(files.write_file("B", "x"));
  EXPECT_FALSE(files.exists("B"));
  files.clear_faults();
  EXPECT_TRUE(files.check_writable("A"));
  files.set_fault("A", FileFault::kNotWritable);
  // A file that is not writable cannot be removed either.
  EXPECT_FALSE(files.remove_file("A"));
  files.set_fault("A", FileFault::kNone);
  EXPECT_TRUE(files.write_file("A", "new"));
  EXPECT_EQ(files.read_file("A", 100).text, "new");
}

TEST(FakeFileSystem, ReadsTellMissingUnreadableNotRegularAndTooLargeApart) {
  FakeFileSystem files;
  files.put("A", "12345");
  // A limit equal to the file's size still reads it whole. With a limit of 3 the first three bytes
  // come back, marked as too large.
  EXPECT_EQ(files.read_file("A", 5).status, FileStatus::kRead);
  const FileRead cut = files.read_file("A", 3);
  EXPECT_EQ(cut.status, FileStatus::kTooLarge);
  EXPECT_EQ(cut.text, "123");
  EXPECT_EQ(files.read_file("B", 5).status, FileStatus::kMissing);
  files.set_fault("A", FileFault::kUnreadable);
  EXPECT_EQ(files.read_file("A", 5).status, FileStatus::kUnreadable);
  // "C" was never stored; the fault alone makes it exist.
  files.set_fault("C", FileFault::kNotRegular);
  EXPECT_EQ(files.read_file("C", 5).status, FileStatus::kNotRegular);
  EXPECT_TRUE(files.exists("C")) << "a named pipe is there, though it holds no text";
}

TEST(FakeFileSystem, InstanceLockAndStaleTemporaries) {
  FakeFileSystem files;
  files.put(".gridpuck-GRIDPUCK.SCR-abc123", "half");
  files.put(".gridpuck-precious-user-file", "the user's");
  files.put("GRIDPUCK.TMP", "game");
  // Only the first file goes: its name is the temporary prefix, a listed name and a suffix. The
  // user's file shares the prefix but has no listed name after it, and "GRIDPUCK.TMP" is itself a
  // listed file, not a temporary of one.
  files.remove_stale_temporaries({"GRIDPUCK.SCR", "GRIDPUCK.TMP"});
  EXPECT_EQ(files.all().size(), 2u);
  EXPECT_TRUE(files.exists("GRIDPUCK.TMP"));
  EXPECT_TRUE(files.exists(".gridpuck-precious-user-file"));
  files.set_lock_held_elsewhere(true);
  EXPECT_EQ(files.acquire_instance_lock().status, LockStatus::kHeldByAnother);
  files.set_lock_held_elsewhere(false);
  files.set_lock_failure("No locks available");
  const LockResult failed = files.acquire_instance_lock();
  EXPECT_EQ(failed.status, LockStatus::kFailed);
  EXPECT_EQ(failed.reason, "No locks available");
  // Neither failed attempt may leave the lock marked as held.
  EXPECT_FALSE(files.lock_held());
}

TEST(ScreenDump, ShowsRowsWithBlocksVisible) {
  TextScreen screen;
  screen.print("AB");
  screen.put_char(219);
  screen.put_char(2);
  const auto rows = screen_rows(screen);
  ASSERT_EQ(rows.size(), 25u);
  // Code 219, the full block, is shown as "#" and code 2 as "@", so that the dump stays plain
  // text. The dump numbers its rows from 01, while this list starts at 0.
  EXPECT_EQ(rows[0].substr(0, 4), "AB#@");
  EXPECT_EQ(rows[0].size(), 80u);
  EXPECT_NE(screen_dump(screen).find("01|AB#@"), std::string::npos);
}

}  // namespace
}  // namespace gp::test
