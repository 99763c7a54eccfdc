#include "platform/music.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace gp::test {
namespace {

std::vector<double> frequencies(const std::vector<MusicNote>& notes) {
  std::vector<double> out;
  for (const MusicNote& n : notes) out.push_back(n.freq);
  return out;
}

TEST(Music, DescendingRunFromOctaveThreeGivesThePcFrequencies) {
  MusicState state;
  const auto notes = interpret_music("MBMLT255L64O3G#GF#FEDC", state);
  EXPECT_EQ(frequencies(notes), (std::vector<double>{831, 784, 740, 698, 659, 587, 523}));
  EXPECT_TRUE(state.background);
}

TEST(Music, OctaveTwoHoldsA440AndOctavesDoubleTheFrequency) {
  MusicState state;
  EXPECT_EQ(frequencies(interpret_music("O2A O3A O0A O6C", state)),
            (std::vector<double>{440, 880, 110, 4186}));
}

TEST(Music, SharpsFlatsAndOctaveSteps) {
  MusicState state;
  // C+ and C# are the same note; D- is that note too; > and < move one octave and stop at 6 / 0.
  EXPECT_EQ(frequencies(interpret_music("O3C+C#D- >C <C", state)),
            (std::vector<double>{554, 554, 554, 1047, 523}));
  interpret_music(">>>>>>>>", state);
  EXPECT_EQ(state.octave, 6);
  interpret_music("<<<<<<<<<", state);
  EXPECT_EQ(state.octave, 0);
}

TEST(Music, NoteNumbersCountSemitonesFromOctaveZero) {
  MusicState state;
  // N1 is C of octave 0, N34 is A of octave 2, N0 a rest.
  const auto notes = interpret_music("N34N37N0", state);
  EXPECT_EQ(frequencies(notes), (std::vector<double>{440, 523, 0}));
}

struct DurationCase {
  const char* music;
  double sound_seconds;
  double rest_seconds;
};

class MusicDuration : public ::testing::TestWithParam<DurationCase> {};

TEST_P(MusicDuration, LengthTempoDotsAndArticulation) {
  MusicState state;
  const auto notes = interpret_music(GetParam().music, state);
  ASSERT_FALSE(notes.empty());
  EXPECT_NEAR(notes.back().sound_seconds, GetParam().sound_seconds, 1e-9) << GetParam().music;
  EXPECT_NEAR(notes.back().rest_seconds, GetParam().rest_seconds, 1e-9) << GetParam().music;
}

// A 1/L note lasts 240 / (T x L) seconds; MN sounds 7/8 of it, MS 3/4, ML all.
INSTANTIATE_TEST_SUITE_P(
    Table, MusicDuration,
    ::testing::Values(DurationCase{"MLT120L4C", 0.5, 0}, DurationCase{"MNT120L4C", 0.4375, 0.0625},
                      DurationCase{"MST120L4C", 0.375, 0.125},
                      DurationCase{"MLT255L64C", 240.0 / (255 * 64), 0},
                      DurationCase{"MLT120C8", 0.25, 0},          // length after the note
                      DurationCase{"MLT120C.", 0.75, 0},          // a dot: x 3/2
                      DurationCase{"MLT120C8..", 0.5625, 0},      // two dots: x 9/4
                      DurationCase{"MNT120P2", 0, 1.0},           // a pause is all silence
                      DurationCase{"MLT120L2N30", 1.0, 0},        // N uses the default length
                      DurationCase{"MLT10C", 0.5 * 120 / 32, 0},  // tempo limited to 32
                      DurationCase{"MLT120L99C", 240.0 / (120 * 64), 0}));  // length to 64

TEST(Music, SettingsCarryOverAndJunkIsSkipped) {
  MusicState state;
  interpret_music("T60 L8 O1 MS", state);
  EXPECT_EQ(state.tempo, 60);
  EXPECT_EQ(state.length, 8);
  EXPECT_EQ(state.octave, 1);
  const auto notes = interpret_music("xyz; a", state);  // lower case works, junk is ignored
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].freq, 220);
  EXPECT_NEAR(notes[0].total_seconds(), 0.5, 1e-9);
  EXPECT_TRUE(interpret_music("", state).empty());
  EXPECT_TRUE(interpret_music("M", state).empty());  // a cut-off command is harmless
}

// A note followed by some 1800 dots was infinitely long: the tune queue never ran empty, so a
// wait for the tune would never end. Each dot still counts, up to the longest note there is.
TEST(Music, NoteWithThousandsOfDotsWasEndless) {
  MusicState state;
  const auto notes = interpret_music("MLT32L1D" + std::string(1800, '.') + "C..", state);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].total_seconds(), kLongestNoteSeconds);
  EXPECT_NEAR(notes[1].total_seconds(), 7.5 * 2.25, 1e-9) << "two dots as before";
  SoundQueue queue;
  double end = 0;
  for (const MusicNote& n : notes)
    end = queue.add(0, n.freq, n.sound_seconds, n.rest_seconds).end();
  EXPECT_EQ(queue.length(end), 0);
}

TEST(SoundQueue, SoundsFollowOneAnotherAndLeaveWhenEnded) {
  SoundQueue queue;
  queue.add(10.0, 440, 0.5, 0.0);
  const QueuedSound second = queue.add(10.1, 0, 0, 0.25);
  EXPECT_DOUBLE_EQ(second.start, 10.5);  // waits for the first one
  EXPECT_EQ(queue.length(10.2), 2);
  EXPECT_EQ(queue.sounding(10.2), 440);
  EXPECT_EQ(queue.length(10.6), 1);
  EXPECT_EQ(queue.sounding(10.6), 0);
  EXPECT_EQ(queue.length(10.75), 0);
  // After a silence the next sound starts at once.
  EXPECT_DOUBLE_EQ(queue.add(20.0, 100, 1, 0).start, 20.0);
}

}  // namespace
}  // namespace gp::test
