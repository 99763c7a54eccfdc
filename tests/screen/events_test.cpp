#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_fixture.h"

namespace gp::test {
namespace {

class EventsTest : public ScreenTest {};

TEST_F(EventsTest, EnabledKeyGoesToItsHandlerAndNeverToInput) {
  int runs = 0;
  events.set_handler(key::kF2, [&] { ++runs; });
  events.enable_key(key::kF2);
  platform.push_function_key(2);
  platform.push_key(Key('x'));
  EXPECT_EQ(input.poll_key(), Key('x'));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(input.poll_key(), key::kNone);
}

TEST_F(EventsTest, PressesArrivingTogetherAreEachHandled) {
  int runs = 0;
  events.set_handler(key::kUp, [&] { ++runs; });
  events.enable_key(key::kUp);
  platform.push_key(key::kUp);
  platform.push_key(key::kUp);
  platform.push_key(key::kUp);
  EXPECT_EQ(input.poll_key(), key::kNone);
  EXPECT_EQ(runs, 3);
}

TEST_F(EventsTest, DisabledKeyIsOrdinaryInput) {
  int runs = 0;
  events.set_handler(key::kF2, [&] { ++runs; });
  platform.push_function_key(2);
  EXPECT_EQ(input.poll_key(), key::function(2));
  EXPECT_EQ(runs, 0);
}

TEST_F(EventsTest, EnabledKeyWithoutHandlerIsSwallowed) {
  events.enable_key(key::kLeft);
  platform.push_key(key::kLeft);
  platform.push_key(key::kRight);
  EXPECT_EQ(input.poll_key(), key::kRight);
  EXPECT_EQ(input.poll_key(), key::kNone);
}

TEST_F(EventsTest, TheEventKeysAreTheFunctionKeysAndTheArrows) {
  const std::vector<int> scans{59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 72, 75, 77, 80};
  ASSERT_EQ(Events::kEventKeys.size(), scans.size());
  for (std::size_t e = 0; e < scans.size(); ++e) {
    EXPECT_EQ(Events::kEventKeys[e], Key::extended(scans[e])) << e;
    EXPECT_TRUE(Events::is_event_key(Key::extended(scans[e]))) << e;
  }
  EXPECT_FALSE(Events::is_event_key(key::kHome));
  EXPECT_FALSE(Events::is_event_key(Key('A')));
  EXPECT_FALSE(Events::is_event_key(key::kNone));
}

TEST_F(EventsTest, AKeyThatIsNoEventCannotBeBoundOrEnabled) {
  int runs = 0;
  events.set_handler(key::kHome, [&] { ++runs; });
  events.enable_key(key::kHome);
  EXPECT_FALSE(events.key_enabled(key::kHome));
  platform.push_key(key::kHome);
  EXPECT_EQ(input.poll_key(), key::kHome);
  EXPECT_EQ(runs, 0);
}

// A handler that waits for input runs the events inside; its own key pressed twice meanwhile
// runs it exactly once more, after it returns.
TEST_F(EventsTest, HandlerIsNotReenteredAndOneRepeatIsRememberedOnce) {
  int depth = 0;
  int max_depth = 0;
  int runs = 0;
  events.set_handler(key::kF8, [&] {
    ++runs;
    max_depth = std::max(max_depth, ++depth);
    if (runs == 1) {
      platform.push_function_key(8);
      platform.push_function_key(8);
      for (int i = 0; i < 3; ++i) input.poll_key();
    }
    --depth;
  });
  events.enable_key(key::kF8);
  platform.push_function_key(8);
  input.dispatch();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(max_depth, 1);
  EXPECT_EQ(input.poll_key(), key::kNone);
}

TEST_F(EventsTest, OtherEventsRunNestedInsideAHandler) {
  std::vector<std::string> order;
  events.set_handler(key::kF1, [&] {
    order.push_back("F1 start");
    platform.push_function_key(2);
    input.poll_key();
    order.push_back("F1 end");
  });
  events.set_handler(key::kF2, [&] { order.push_back("F2"); });
  events.enable_key(key::kF1);
  events.enable_key(key::kF2);
  platform.push_function_key(1);
  input.dispatch();
  EXPECT_EQ(order, (std::vector<std::string>{"F1 start", "F2", "F1 end"}));
}

// The quit box disables its own key: F1 pressed at the prompt is the answer key, not a repeat.
TEST_F(EventsTest, HandlerThatDisabledItsOwnEventSeesItsKeyAsInput) {
  Key answer;
  int runs = 0;
  events.set_handler(key::kF1, [&] {
    ++runs;
    events.disable_key(key::kF1);
    platform.push_function_key(1);
    answer = input.poll_key();
    events.enable_key(key::kF1);
  });
  events.enable_key(key::kF1);
  platform.push_function_key(1);
  input.dispatch();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(answer, key::kF1);
}

TEST_F(EventsTest, ClockEventFiresOnceASecondOnlyWhileEnabled) {
  int ticks = 0;
  events.set_clock_handler([&] { ++ticks; });
  platform.advance(5);
  input.dispatch();
  EXPECT_EQ(ticks, 0);

  events.enable_clock();
  for (int i = 0; i < 350; ++i) {  // 3.5 s of 0.01 s idle steps
    input.dispatch();
    input.idle();
  }
  EXPECT_EQ(ticks, 3);

  events.disable_clock();
  platform.advance(3);
  input.dispatch();
  EXPECT_EQ(ticks, 3);
}

TEST_F(EventsTest, LongStepWithoutDispatchGivesOneTickNotABurst) {
  int ticks = 0;
  events.set_clock_handler([&] { ++ticks; });
  events.enable_clock();
  platform.advance(10);
  input.dispatch();
  input.dispatch();
  EXPECT_EQ(ticks, 1);
}

TEST_F(EventsTest, DiscardKeepsEventKeysAsEvents) {
  int runs = 0;
  events.set_handler(key::kUp, [&] { ++runs; });
  events.enable_key(key::kUp);
  platform.push_keys("ab");
  platform.push_key(key::kUp);
  input.discard_keys();
  EXPECT_EQ(input.poll_key(), key::kNone);
  EXPECT_EQ(runs, 1);
}

TEST_F(EventsTest, OutsideStopIsReportedOnce) {
  std::vector<OutsideStop> seen;
  events.set_outside_stop_handler([&](OutsideStop s) { seen.push_back(s); });
  input.dispatch();
  platform.set_outside_stop(OutsideStop::kTerminate);
  input.dispatch();
  input.dispatch();
  EXPECT_EQ(seen, std::vector<OutsideStop>{OutsideStop::kTerminate});
}

TEST_F(EventsTest, DispatchHandsTheScreenToThePresenter) {
  const int before = platform.present_count();
  input.dispatch();
  EXPECT_GT(platform.present_count(), before);
}

TEST_F(EventsTest, SoundIsSilentWhileSoundIsOff) {
  state.display.sound_on = false;
  input.speaker().beep(440, 1);
  input.speaker().play("MBT120L4C");
  input.speaker().tone(100, 1);
  EXPECT_TRUE(platform.sound_log().empty());
  state.display.sound_on = true;
  input.speaker().beep(440, 1);
  EXPECT_EQ(platform.tone_frequencies(), (std::vector<double>{440, 0}));
  input.speaker().wait_tunes();
  EXPECT_EQ(platform.sound_queue_length(), 0);
}

// Ctrl+C is F1's second key: the F1 event while F1 is enabled, an ordinary key while it is
// disabled, and a stop from outside while the shell asks for that (before the match).
TEST_F(EventsTest, CtrlCIsF1WhileF1IsEnabled) {
  int quits = 0;
  std::vector<OutsideStop> stops;
  events.set_handler(key::kF1, [&] { ++quits; });
  events.set_outside_stop_handler([&](OutsideStop s) { stops.push_back(s); });
  events.enable_key(key::kF1);
  platform.push_key(key::kCtrlC);
  EXPECT_EQ(input.poll_key(), key::kNone);
  EXPECT_EQ(quits, 1);

  events.disable_key(key::kF1);
  platform.push_key(key::kCtrlC);
  EXPECT_EQ(input.poll_key(), key::kCtrlC);

  events.set_ctrl_c_stops(true);
  platform.push_key(key::kCtrlC);
  EXPECT_EQ(input.poll_key(), key::kNone);
  EXPECT_EQ(stops, std::vector<OutsideStop>{OutsideStop::kTerminate});
  EXPECT_EQ(quits, 1);
}

// While the terminal is too small, nobody can see what a key or a click would answer: both
// are thrown away, except that F1 (or Ctrl+C) opens the quit box once the screen is back.
TEST_F(EventsTest, KeysAndClicksWhileTheScreenIsHiddenAreThrownAway) {
  start_mouse();
  int quits = 0;
  events.set_handler(key::kF1, [&] { ++quits; });
  events.enable_key(key::kF1);
  platform.set_terminal_size(24, 60);
  platform.push_keys("y");
  platform.push_function_key(1);
  platform.push_key(key::kCtrlC);
  platform.push_keys("n");
  platform.push_click(5, 30);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(input.poll_key(), key::kNone);
    mouse_poll(canvas, input);
    EXPECT_EQ(input.mouse().mouse_buttons, 0);
  }
  EXPECT_EQ(quits, 0) << "no quit box on a hidden screen";
  EXPECT_EQ(platform.keys_waiting(), 0u);

  platform.set_terminal_size(25, 80);
  EXPECT_EQ(input.poll_key(), key::kNone) << "the typed letters are gone";
  EXPECT_EQ(quits, 1) << "F1 and Ctrl+C together open one quit box";
  mouse_poll(canvas, input);
  EXPECT_EQ(input.mouse().mouse_buttons, 0);
  platform.push_keys("y");
  EXPECT_EQ(input.poll_key(), Key('y'));

  // Where F1 opens no quit box, a held F1 is thrown away like the rest.
  events.disable_key(key::kF1);
  platform.set_terminal_size(24, 60);
  platform.push_function_key(1);
  EXPECT_EQ(input.poll_key(), key::kNone);
  platform.set_terminal_size(25, 80);
  EXPECT_EQ(input.poll_key(), key::kNone);
  EXPECT_EQ(quits, 1);
}

// A button pressed while the screen showed and released while it was hidden still comes up,
// so a question waiting for the release does not wait for ever.
class HeldButtonPlatform : public FakePlatform {
 public:
  struct Device : MouseDevice {
    int reset() override { return 3; }
    void show() override {}
    void hide() override {}
    MouseState state() override { return now; }
    void set_text_cursor(int, int, int) override {}
    MouseState now = kResetPosition;
  };
  MouseDevice& mouse() override { return device; }
  Device device;
};

TEST(EventsMouse, ReleaseWhileHiddenStillComesUp) {
  UiContext<HeldButtonPlatform> ui;
  mouse_init(ui.input, ui.state.display);
  ui.platform.device.now = {1, 29 * 8, 4 * 8};
  mouse_poll(ui.canvas, ui.input);
  EXPECT_EQ(ui.input.mouse().mouse_buttons, 1);
  ui.platform.set_terminal_size(10, 40);
  ui.platform.device.now = {0, 29 * 8, 4 * 8};
  mouse_poll(ui.canvas, ui.input);
  EXPECT_EQ(ui.input.mouse().mouse_buttons, 0);
  ui.platform.device.now = {1, 9 * 8, 9 * 8};  // pressed and held while hidden
  mouse_poll(ui.canvas, ui.input);
  ui.platform.set_terminal_size(25, 80);
  mouse_poll(ui.canvas, ui.input);
  EXPECT_EQ(ui.input.mouse().mouse_buttons, 0);
  ui.platform.device.now = {0, 9 * 8, 9 * 8};  // its release is swallowed with it
  mouse_poll(ui.canvas, ui.input);
  EXPECT_EQ(ui.input.mouse().mouse_buttons, 0);
  ui.platform.device.now = {1, 9 * 8, 9 * 8};
  mouse_poll(ui.canvas, ui.input);
  EXPECT_EQ(ui.input.mouse().mouse_buttons, 1) << "the next press counts again";
}

// The pointer's moves while nobody reads the mouse (the computer thinking) leave one waiting
// move, not a long queue; a press keeps the place where it happened.
TEST(EventsMouse, MovesWaitingAreOneMoveAndPressesKeepTheirPlace) {
  UiContext<HeldButtonPlatform> ui;
  mouse_init(ui.input, ui.state.display);
  auto at = [&](int buttons, int col) {
    ui.platform.device.now = {buttons, (col - 1) * 8, 4 * 8};
    ui.input.dispatch();
  };
  at(0, 11);
  at(0, 21);
  at(1, 21);
  at(1, 31);
  at(0, 41);
  for (int col = 1; col <= 80; ++col) at(0, col);
  std::vector<std::pair<int, int>> seen;  // buttons, column
  for (int i = 0; i < 6; ++i) {
    mouse_poll(ui.canvas, ui.input);
    seen.emplace_back(ui.input.mouse().mouse_buttons, ui.input.mouse().mouse_col);
  }
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{
                      {0, 21}, {1, 21}, {1, 31}, {0, 41}, {0, 80}, {0, 80}}));
}

TEST_F(EventsTest, StopFromOutsideWorksWhileTheScreenIsHidden) {
  std::vector<OutsideStop> seen;
  events.set_outside_stop_handler([&](OutsideStop s) { seen.push_back(s); });
  platform.set_terminal_size(10, 40);
  platform.set_outside_stop(OutsideStop::kTerminate);
  input.dispatch();
  EXPECT_EQ(seen, std::vector<OutsideStop>{OutsideStop::kTerminate});
}

// Where Ctrl+C is the interrupt (before the match) it acts as the signal would, seen or not.
TEST_F(EventsTest, CtrlCAsTheInterruptActsWhileTheScreenIsHidden) {
  std::vector<OutsideStop> seen;
  events.set_outside_stop_handler([&](OutsideStop s) { seen.push_back(s); });
  events.set_ctrl_c_stops(true);
  platform.set_terminal_size(10, 40);
  platform.push_keys(" ");
  platform.push_key(key::kCtrlC);
  EXPECT_EQ(input.poll_key(), key::kNone);
  EXPECT_EQ(seen, std::vector<OutsideStop>{OutsideStop::kTerminate});
}

}  // namespace
}  // namespace gp::test
