#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_fixture.h"

namespace gp::testing {
namespace {

class EventsTest : public ScreenTest {};

TEST_F(EventsTest, EnabledKeyGoesToItsHandlerAndNeverToInput) {
  int runs = 0;
  events.set_handler(Events::kF2, [&] { ++runs; });
  events.enable_key(Events::kF2);
  platform.push_function_key(2);
  platform.push_key(Key('x'));
  EXPECT_EQ(console.poll_key(), Key('x'));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(console.poll_key(), key::kNone);
}

TEST_F(EventsTest, PressesArrivingTogetherAreEachHandled) {
  int runs = 0;
  events.set_handler(Events::kUp, [&] { ++runs; });
  events.enable_key(Events::kUp);
  platform.push_key(key::kUp);
  platform.push_key(key::kUp);
  platform.push_key(key::kUp);
  EXPECT_EQ(console.poll_key(), key::kNone);
  EXPECT_EQ(runs, 3);
}

TEST_F(EventsTest, DisabledKeyIsOrdinaryInput) {
  int runs = 0;
  events.set_handler(Events::kF2, [&] { ++runs; });
  platform.push_function_key(2);
  EXPECT_EQ(console.poll_key(), key::function(2));
  EXPECT_EQ(runs, 0);
}

TEST_F(EventsTest, EnabledKeyWithoutHandlerIsSwallowed) {
  events.enable_key(Events::kLeft);
  platform.push_key(key::kLeft);
  platform.push_key(key::kRight);
  EXPECT_EQ(console.poll_key(), key::kRight);
  EXPECT_EQ(console.poll_key(), key::kNone);
}

TEST_F(EventsTest, EveryKeyEventHasItsPcKey) {
  const std::vector<int> scans{59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 72, 75, 77, 80};
  for (int e = 1; e <= Events::kKeyEventCount; ++e) {
    EXPECT_EQ(Events::key_of_event(e), Key::extended(scans[e - 1])) << e;
    EXPECT_EQ(Events::event_of_key(Key::extended(scans[e - 1])), e);
  }
  EXPECT_EQ(Events::event_of_key(key::kHome), 0);
  EXPECT_EQ(Events::event_of_key(Key('A')), 0);
}

// A handler that waits for input runs the events inside; its own key pressed twice meanwhile
// runs it exactly once more, after it returns.
TEST_F(EventsTest, HandlerIsNotReenteredAndOneRepeatIsRememberedOnce) {
  int depth = 0;
  int max_depth = 0;
  int runs = 0;
  events.set_handler(Events::kF8, [&] {
    ++runs;
    max_depth = std::max(max_depth, ++depth);
    if (runs == 1) {
      platform.push_function_key(8);
      platform.push_function_key(8);
      for (int i = 0; i < 3; ++i) console.poll_key();
    }
    --depth;
  });
  events.enable_key(Events::kF8);
  platform.push_function_key(8);
  console.dispatch();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(max_depth, 1);
  EXPECT_EQ(console.poll_key(), key::kNone);
}

TEST_F(EventsTest, OtherEventsRunNestedInsideAHandler) {
  std::vector<std::string> order;
  events.set_handler(Events::kF1, [&] {
    order.push_back("F1 start");
    platform.push_function_key(2);
    console.poll_key();
    order.push_back("F1 end");
  });
  events.set_handler(Events::kF2, [&] { order.push_back("F2"); });
  events.enable_key(Events::kF1);
  events.enable_key(Events::kF2);
  platform.push_function_key(1);
  console.dispatch();
  EXPECT_EQ(order, (std::vector<std::string>{"F1 start", "F2", "F1 end"}));
}

// The quit box disables its own key: F1 pressed at the prompt is the answer key, not a repeat.
TEST_F(EventsTest, HandlerThatDisabledItsOwnEventSeesItsKeyAsInput) {
  Key answer;
  int runs = 0;
  events.set_handler(Events::kF1, [&] {
    ++runs;
    events.disable_key(Events::kF1);
    platform.push_function_key(1);
    answer = console.poll_key();
    events.enable_key(Events::kF1);
  });
  events.enable_key(Events::kF1);
  platform.push_function_key(1);
  console.dispatch();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(answer, key::kF1);
}

TEST_F(EventsTest, ClockEventFiresOnceASecondOnlyWhileEnabled) {
  int ticks = 0;
  events.set_clock_handler([&] { ++ticks; });
  platform.advance(5);
  console.dispatch();
  EXPECT_EQ(ticks, 0);

  events.enable_clock();
  for (int i = 0; i < 350; ++i) {  // 3.5 s of 0.01 s idle steps
    console.dispatch();
    console.idle();
  }
  EXPECT_EQ(ticks, 3);

  events.disable_clock();
  platform.advance(3);
  console.dispatch();
  EXPECT_EQ(ticks, 3);
}

TEST_F(EventsTest, LongStepWithoutDispatchGivesOneTickNotABurst) {
  int ticks = 0;
  events.set_clock_handler([&] { ++ticks; });
  events.enable_clock();
  platform.advance(10);
  console.dispatch();
  console.dispatch();
  EXPECT_EQ(ticks, 1);
}

TEST_F(EventsTest, DiscardKeepsEventKeysAsEvents) {
  int runs = 0;
  events.set_handler(Events::kUp, [&] { ++runs; });
  events.enable_key(Events::kUp);
  platform.push_keys("ab");
  platform.push_key(key::kUp);
  console.discard_keys();
  EXPECT_EQ(console.poll_key(), key::kNone);
  EXPECT_EQ(runs, 1);
}

TEST_F(EventsTest, OutsideStopIsReportedOnce) {
  std::vector<OutsideStop> seen;
  events.set_outside_stop_handler([&](OutsideStop s) { seen.push_back(s); });
  console.dispatch();
  platform.set_outside_stop(OutsideStop::kTerminate);
  console.dispatch();
  console.dispatch();
  EXPECT_EQ(seen, std::vector<OutsideStop>{OutsideStop::kTerminate});
}

TEST_F(EventsTest, DispatchHandsTheScreenToThePresenter) {
  const int before = platform.present_count();
  console.dispatch();
  EXPECT_GT(platform.present_count(), before);
}

TEST_F(EventsTest, SoundIsSilentWhileSoundIsOff) {
  state.display.sound_on = false;
  console.beep(440, 1);
  console.play("MBT120L4C");
  console.tone(100, 1);
  EXPECT_TRUE(platform.sound_log().empty());
  state.display.sound_on = true;
  console.beep(440, 1);
  EXPECT_EQ(platform.tone_frequencies(), (std::vector<double>{440, 0}));
  console.wait_tunes();
  EXPECT_EQ(platform.sound_queue_length(), 0);
}

}  // namespace
}  // namespace gp::testing
