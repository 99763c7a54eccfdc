#include "platform/input_decoder.h"

#include <gtest/gtest.h>

#include "platform/debug_log.h"
#include "platform/platform.h"

namespace gp::test {
namespace {

void take_events(InputDecoder& decoder, double now, std::vector<std::string>& keys) {
  while (auto event = decoder.next(now)) {
    if (!event->key.empty())
      keys.push_back(describe_key(event->key));
    else
      keys.push_back("mouse");
  }
}

// All keys the bytes give once every delay has passed.
std::vector<std::string> keys_of(std::string_view bytes) {
  InputDecoder decoder;
  decoder.feed(bytes, 0.0);
  std::vector<std::string> keys;
  take_events(decoder, 1.0, keys);
  return keys;
}

// The same when a busy program reads the bytes 256 at a time, 0.06 s apart (longer than the
// Esc delay), and decodes after each read.
std::vector<std::string> keys_of_slow_reads(std::string_view bytes) {
  InputDecoder decoder;
  std::vector<std::string> keys;
  double now = 0;
  for (std::size_t at = 0; at < bytes.size(); at += 256, now += 0.06) {
    decoder.feed(bytes.substr(at, 256), now);
    take_events(decoder, now, keys);
  }
  take_events(decoder, now + 1.0, keys);
  EXPECT_TRUE(decoder.empty());
  return keys;
}

std::string repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

struct KeyCase {
  const char* bytes;
  const char* key;
};

class KeyForms : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyForms, DecodeToThePcKey) {
  EXPECT_EQ(keys_of(GetParam().bytes), std::vector<std::string>{GetParam().key})
      << "bytes: " << ::testing::PrintToString(std::string(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyForms,
    ::testing::Values(
        // F1..F4: xterm (SS3), VT220/rxvt (tilde), Linux console, xterm with modifiers
        KeyCase{"\x1bOP", "F1"}, KeyCase{"\x1bOQ", "F2"}, KeyCase{"\x1bOR", "F3"},
        KeyCase{"\x1bOS", "F4"}, KeyCase{"\x1b[11~", "F1"}, KeyCase{"\x1b[12~", "F2"},
        KeyCase{"\x1b[13~", "F3"}, KeyCase{"\x1b[14~", "F4"}, KeyCase{"\x1b[15~", "F5"},
        KeyCase{"\x1b[[A", "F1"}, KeyCase{"\x1b[[B", "F2"}, KeyCase{"\x1b[[C", "F3"},
        KeyCase{"\x1b[[D", "F4"}, KeyCase{"\x1b[[E", "F5"}, KeyCase{"\x1b[1;2P", "F1"},
        KeyCase{"\x1bO2Q", "F2"}, KeyCase{"\x1b[15;5~", "F5"},
        // F6..F10
        KeyCase{"\x1b[17~", "F6"}, KeyCase{"\x1b[18~", "F7"}, KeyCase{"\x1b[19~", "F8"},
        KeyCase{"\x1b[20~", "F9"}, KeyCase{"\x1b[21~", "F10"},
        // arrows, normal and application mode, with modifiers
        KeyCase{"\x1b[A", "Up"}, KeyCase{"\x1b[B", "Down"}, KeyCase{"\x1b[C", "Right"},
        KeyCase{"\x1b[D", "Left"}, KeyCase{"\x1bOA", "Up"}, KeyCase{"\x1bOD", "Left"},
        KeyCase{"\x1b[1;5A", "Up"},
        // the editing keys in their xterm, VT220 and rxvt forms
        KeyCase{"\x1b[H", "Home"}, KeyCase{"\x1b[1~", "Home"}, KeyCase{"\x1b[7~", "Home"},
        KeyCase{"\x1bOH", "Home"}, KeyCase{"\x1b[F", "End"}, KeyCase{"\x1b[4~", "End"},
        KeyCase{"\x1b[8~", "End"}, KeyCase{"\x1b[5~", "PgUp"}, KeyCase{"\x1b[6~", "PgDn"},
        KeyCase{"\x1b[2~", "Ins"}, KeyCase{"\x1b[3~", "Del"},
        // plain keys
        KeyCase{"\r", "Enter"}, KeyCase{"\n", "Enter"}, KeyCase{"\x7f", "Backspace"},
        KeyCase{"\b", "Backspace"}, KeyCase{"\x04", "Ctrl+D"}, KeyCase{"\x03", "Ctrl+C"},
        KeyCase{"a", "'a'"}, KeyCase{"\x1bOp", "'0'"}, KeyCase{"\x1bOM", "Enter"},
        // Alt+digit
        KeyCase{"\x1b"
                "1",
                "F1"},
        KeyCase{"\x1b"
                "9",
                "F9"},
        KeyCase{"\x1b"
                "0",
                "F10"},
        // a lone Esc once its delay is over
        KeyCase{"\x1b", "Esc"}));

TEST(InputDecoder, UnknownSequencesAndTheWheelAreDroppedMotionIsAMouseReport) {
  EXPECT_EQ(keys_of("\x1b[99~x"), std::vector<std::string>{"'x'"});
  EXPECT_EQ(keys_of("\x1b[<64;10;5M\x1b[<35;10;5M"
                    "y"),
            (std::vector<std::string>{"mouse", "'y'"}));
  // A move without a button (any-event tracking) and a drag with the left one held, in the
  // SGR and the X10 forms: positions only, no press or release.
  for (std::string_view move : {"\x1b[<35;10;5M", "\x1b[<32;10;5M",
                                "\x1b[M"
                                "C*%"}) {
    const auto report = mouse_of_sequence(move);
    ASSERT_TRUE(report) << move;
    EXPECT_EQ(*report, (MouseReport{-1, false, 5, 10, true})) << move;
  }
}

struct HostileCase {
  std::string what;
  std::string bytes;
  std::vector<std::string> keys;
};

// What a hostile program writing to the terminal, or a confused one, can make the terminal
// send: only the ordinary keys around it come through, read at once or in slow pieces.
TEST(InputDecoder, MalformedOrOverLongSequencesBecomeNoKeys) {
  const std::string esc = "\x1b";
  const std::vector<HostileCase> cases = {
      {"a CSI with 3,000 parameters", esc + "[" + repeated("1;", 3000) + "1A" + "x", {"'x'"}},
      {"a 5,000-digit mouse report", esc + "[<0;" + repeated("7", 5000) + ";5M" + "6", {"'6'"}},
      {"an OSC title ended by BEL", esc + "]0;pwned\x07" + "x", {"'x'"}},
      {"an OSC ended by ST", esc + "]52;c;aGVsbG8=" + esc + "\\" + "x", {"'x'"}},
      {"a long OSC", esc + "]2;" + repeated("title ", 1000) + "\x07" + "x", {"'x'"}},
      {"a DCS", esc + "P1$r0;1m" + esc + "\\" + "x", {"'x'"}},
      {"an APC, a PM and an SOS",
       esc + "_Gi=1;AAAA" + esc + "\\" + esc + "^note" + esc + "\\" + esc + "Xsos" + esc + "\\",
       {}},
      {"F3 with twenty parameters",
       esc + "[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20R",
       {}},
      {"F1 with a ten-digit modifier", esc + "[1;5555555555P", {}},
      {"SS3 F1 with a ten-digit modifier", esc + "O5555555555P", {}},
      {"a private marker", esc + "[?5R" + esc + "[>1;2A", {}},
      {"an intermediate byte", esc + "[ A" + esc + "[1 ~", {}},
      {"a sequence cut off by the next", esc + "[1;5" + esc + "[A", {"Up"}},
      {"a sequence cut off by a control", esc + "[12\r", {"Enter"}},
      {"a sequence cut off at the end", esc + "[1;5", {}},
      {"a string never ended", esc + "]0;" + repeated("x", 600), {}},
      {"a CSI split by the reads right after its opener",
       repeated("x", 254) + esc + "[" + repeated("1;", 100) + "1A",
       std::vector<std::string>(254, "'x'")},
  };
  for (const HostileCase& c : cases) {
    EXPECT_EQ(keys_of(c.bytes), c.keys) << c.what;
    EXPECT_EQ(keys_of_slow_reads(c.bytes), c.keys) << c.what << ", read in slow pieces";
  }
}

TEST(InputDecoder, AnOpenerAloneIsEscAndItsKey) {
  // Alt+[, Alt+O, Alt+] and Alt+P send Esc and the key and nothing after them.
  for (std::string_view alt : {"[", "O", "]", "P"}) {
    EXPECT_EQ(keys_of("\x1b" + std::string(alt)),
              (std::vector<std::string>{"Esc", "'" + std::string(alt) + "'"}))
        << alt;
  }
}

TEST(InputDecoder, AStringCutOffHoldsNoKeyTypedLater) {
  InputDecoder d;
  d.feed("\x1b]0;half a tit", 5.0);
  EXPECT_FALSE(d.next(5.1));
  d.feed("le\x07z", 5.15);  // the rest, in a later read
  EXPECT_EQ(d.next(5.15)->key, Key('z'));
  d.feed("\x1b]0;cut off", 6.0);
  EXPECT_FALSE(d.next(6.1));
  EXPECT_FALSE(d.next(6.3));  // given up: nothing more came
  EXPECT_TRUE(d.empty());
  d.feed("6", 9.0);
  EXPECT_EQ(d.next(9.0)->key, Key('6'));
}

TEST(InputDecoder, EscWaitsForItsDelayThenComesAlone) {
  InputDecoder d;
  d.feed("\x1b", 10.0);
  EXPECT_FALSE(d.next(10.02));  // a sequence or a digit may still follow
  auto e = d.next(10.051);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->key, key::kEsc);
}

TEST(InputDecoder, DigitAfterTheEscDelayStaysEscAndDigit) {
  InputDecoder d;
  d.feed("\x1b", 10.0);
  d.feed("5", 10.08);
  EXPECT_EQ(d.next(10.1)->key, key::kEsc);
  EXPECT_EQ(d.next(10.1)->key, Key('5'));
  EXPECT_FALSE(d.next(10.1));
}

TEST(InputDecoder, DigitWithinTheEscDelayIsAFunctionKey) {
  InputDecoder d;
  d.feed("\x1b", 10.0);
  EXPECT_FALSE(d.next(10.01));
  d.feed("3", 10.04);
  EXPECT_EQ(d.next(10.04)->key, key::function(3));
}

TEST(InputDecoder, SplitSequenceIsJoinedAndEscEscIsTwoEscs) {
  InputDecoder d;
  d.feed("\x1b[", 1.0);
  EXPECT_FALSE(d.next(1.01));
  d.feed("1", 1.02);
  EXPECT_FALSE(d.next(1.02));
  d.feed("5~", 1.03);
  EXPECT_EQ(d.next(1.03)->key, key::function(5));
  EXPECT_EQ(keys_of("\x1b\x1b"), (std::vector<std::string>{"Esc", "Esc"}));
  EXPECT_EQ(keys_of("\x1bx"), (std::vector<std::string>{"Esc", "'x'"}));
}

TEST(InputDecoder, TerminalSequencesFromItsDescriptionWin) {
  InputDecoder d;
  d.add_sequence("\x1b[Z", key::function(10));  // an odd terminal's F10
  d.feed("\x1b[Z", 0);
  EXPECT_EQ(d.next(0)->key, key::kF10);
}

TEST(InputDecoder, Utf8InputGivesItsCp437Character) {
  EXPECT_EQ(keys_of("\xc3\xa9"), std::vector<std::string>{"char 130"});  // e acute
  EXPECT_EQ(keys_of("\xe2\x82\xac"
                    "z"),
            std::vector<std::string>{"'z'"});  // no euro in CP437
}

TEST(InputDecoder, MouseReportsSgrAndX10) {
  InputDecoder d;
  d.feed("\x1b[<0;12;25M\x1b[<0;14;24m\x1b[M !!\x1b[M#\"\"", 0);
  std::vector<MouseReport> reports;
  while (auto e = d.next(1)) reports.push_back(*e->mouse);
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(reports[0], (MouseReport{0, true, 25, 12}));
  EXPECT_EQ(reports[1], (MouseReport{0, false, 24, 14}));
  EXPECT_EQ(reports[2], (MouseReport{0, true, 1, 1}));
  EXPECT_EQ(reports[3], (MouseReport{-1, false, 2, 2}));
}

}  // namespace
}  // namespace gp::test
