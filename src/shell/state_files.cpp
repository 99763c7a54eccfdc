/*
 * Turns the tally, the settings and the record of a finished game into number text and back, and
 * carries them and the unfinished game between the shared state and disk. Loaders get their text
 * from take_text, which hands out what read_ahead stored or reads the file on the spot. Savers go
 * through write, except that save_result writes its record directly. Flags in kept_ link the two
 * directions: left_alone, set on reading, bars later writes and deletes, and not_saved, set on
 * writing, feeds closing_notice. load_saved_game must run before load_scores, which settles a
 * finished game the former found.
 */
#include "shell/state_files.h"

#include <algorithm>
#include <optional>

#include "rules/number_text.h"
#include "rules/saved_game.h"

namespace gp {

namespace {

constexpr float kMinPause = 0.1f;
// The pause is painted as "#.#", with one digit before the point, so 9.9 is the largest value that
// fits.
constexpr float kMaxPause = 9.9f;

PlayerType valid_player_type(int type) {
  return type == static_cast<int>(PlayerType::kComputer) ? PlayerType::kComputer
                                                         : PlayerType::kKeyboard;
}

// With a fallback of 4, a colour of 7 stays 7, while 0 and 8 both become 4.
int colour_or_default(int colour, int fallback) {
  return colour >= 1 && colour <= 7 ? colour : fallback;
}

}  // namespace

std::string tally_text(const Tally& tally) {
  return NumberLine()
      .zone(number_text(tally[0]))
      .zone(number_text(tally[1]))
      .zone(number_text(tally[2]))
      .finish();
}

std::string scores_text(const SharedState& state) { return tally_text(state.match.match_score); }

namespace {

// Reads counts into the tally until one is missing or bad; true when all three were read.
bool read_tally(NumberReader& reader, Tally& tally) {
  // Each count goes straight into the tally, so a failure leaves a mix: if the third value is bad,
  // the first two are new and the third keeps its old value. Callers decide whether such a mix is
  // acceptable.
  for (int& count : tally) {
    const std::optional<std::int16_t> value = reader.next_int16();
    if (!value) return false;
    count = *value;
  }
  return true;
}

}  // namespace

void read_scores(std::string_view text, SharedState& state) {
  NumberReader reader(text);
  // The result is ignored because a partly read tally is accepted here, unlike in
  // read_finished_game, which rejects the whole record.
  read_tally(reader, state.match.match_score);
}

std::string finished_game_text(const FinishedGame& finished) {
  return std::string(kFinishedGameLine) + "\r\n" + tally_text(finished.before) +
         tally_text(finished.after);
}

std::optional<FinishedGame> read_finished_game(std::string_view text) {
  const std::string_view first = kFinishedGameLine;
  if (!text.starts_with(first)) return std::nullopt;
  text.remove_prefix(first.size());
  // The first line must end right after the marker, so "FINISHED GAMES" is no record. Either line
  // ending will do, and it stays in the text handed to the reader.
  if (!text.starts_with("\r\n") && !text.starts_with("\n")) return std::nullopt;
  NumberReader reader(text);
  FinishedGame finished;
  // Both tallies come from one reader, so they must be read in the order finished_game_text writes
  // them, before and then after.
  if (!read_tally(reader, finished.before) || !read_tally(reader, finished.after))
    return std::nullopt;
  return finished;
}

// The values carry no names, so their order here must match the order in which read_settings takes
// them.
std::string settings_text(const SharedState& state) {
  return NumberLine()
             .zone(number_text(static_cast<int>(state.players.player_type[Side::White])))
             .zone(number_text(static_cast<int>(state.players.player_type[Side::Black])))
             .zone(number_text_single(state.players.pause_secs))
             .zone(number_text(state.turn.level))
             .finish() +
         NumberLine()
             .zone(number_text(state.display.white_side_colour))
             .zone(number_text(state.display.black_side_colour))
             .zone(number_text(state.display.tie_colour))
             .finish();
}

void read_settings(std::string_view text, SharedState& state, const Palette& palette) {
  NumberReader reader(text);
  // Each value is brought into range as soon as it is read, so a file that stops early can
  // never leave a value that the rest of the program does not expect.
  auto read_line_one = [&] {
    for (Side side : {Side::White, Side::Black}) {
      const auto type = reader.next_int16();
      if (!type) return false;
      state.players.player_type[side] = valid_player_type(*type);
    }
    const auto pause = reader.next_single();
    if (!pause) return false;
    // A pause of 0.05 becomes 0.1 and one of 12 becomes 9.9.
    state.players.pause_secs = std::clamp(*pause, kMinPause, kMaxPause);
    const auto level = reader.next_int16();
    if (!level) return false;
    // The type is given because the value read and max_level differ in type. std::clamp needs its
    // bounds in order, so max_level must already be at least 1.
    state.turn.level = std::clamp<int>(*level, 1, state.run.max_level);
    return true;
  };
  auto read_line_two = [&] {
    // Defaults and targets are paired by index: White's, Black's, then the tie colour, as in the
    // file's second line.
    const int defaults[3] = {palette.white, palette.red, palette.green};
    int* colours[3] = {&state.display.white_side_colour, &state.display.black_side_colour,
                       &state.display.tie_colour};
    for (int i = 0; i < 3; ++i) {
      const auto colour = reader.next_int16();
      if (!colour) return;
      *colours[i] = colour_or_default(*colour, defaults[i]);
    }
  };
  // Both steps share one reader, so the colours are read only when all of line one was; otherwise
  // the reader would not stand at the first colour.
  if (read_line_one()) read_line_two();
  // This comes after the reading so that it overrides colours from the file, and it runs even when
  // reading stopped early.
  if (!state.display.colour_display) {
    state.display.white_side_colour = palette.white;
    state.display.black_side_colour = palette.red;
    state.display.tie_colour = palette.green;
  }
}

StateFiles::StateFiles(FileSystem& files, DebugLog& log, SharedState& state, const Palette& palette)
    : files_(files),
      log_(log),
      state_(state),
      palette_(palette),
      kept_{Kept{kSettingsFileName, "THE SETTINGS"},
            Kept{kSavedGameFileName, "THE UNFINISHED GAME"}, Kept{kScoreFileName, "THE TALLY"}} {}

std::vector<std::string> StateFiles::names() {
  return {kSettingsFileName, kSavedGameFileName, kScoreFileName};
}

// Names are compared by their text, not by pointer. The reference points into kept_, so flags set
// through it last for the whole run.
StateFiles::Kept& StateFiles::kept(const char* name) {
  for (Kept& file : kept_)
    if (std::string_view(file.name) == name) return file;
  return kept_[0];  // not reached: every caller names one of the three
}

void StateFiles::read_ahead() {
  for (Kept& file : kept_) {
    // Failed reads are stored too, so the loader neither reads the file again nor logs the same
    // problem twice.
    file.read_ahead = files_.read_file(file.name, kStateFileLimit);
    note_read(file, *file.read_ahead);
  }
  // The check makes and removes a temporary of the tally's, which the start-up clean-up
  // would also remove were the program killed in between.
  const FileOutcome writable = files_.check_writable(kScoreFileName);
  if (!writable) {
    // The reason is kept for notices; write does not consult it and still tries each file.
    directory_problem_ = writable.reason;
    log_.write("files", "the directory cannot be written (" + writable.reason +
                            "); nothing will be saved in this run");
  }
}

void StateFiles::note_read(Kept& file, const FileRead& read) {
  const std::string name = file.name;
  switch (read.status) {
    case FileStatus::kRead:
    case FileStatus::kMissing:
      return;
    // left_alone stays false here, so a later save may replace the oversized file.
    case FileStatus::kTooLarge:
      log_.write("files", name + " is " + read.reason + ", so it is damaged; the defaults stay");
      return;
    case FileStatus::kUnreadable:
    case FileStatus::kNotRegular:
    case FileStatus::kHardLinked:
      // From here on write and delete_saved_game both skip this file, and refused_as picks the
      // wording in notices.
      file.left_alone = true;
      file.refused_as = read.status;
      log_.write("files", name + " cannot be read (" + read.reason +
                              "); it is left alone and not written in this run");
      return;
  }
}

std::optional<std::string> StateFiles::take_text(const char* name) {
  Kept& file = kept(name);
  FileRead read;
  if (file.read_ahead) {
    read = std::move(*file.read_ahead);
    // The stored read serves once; a later call for the same name goes to the disk again.
    file.read_ahead.reset();
  } else {
    read = files_.read_file(name, kStateFileLimit);
    note_read(file, read);
  }
  if (!read.ok()) return std::nullopt;
  return std::move(read.text);
}

std::vector<std::string> StateFiles::notices() const {
  std::vector<std::string> lines;
  if (!directory_problem_.empty())
    lines.emplace_back(
        "THE GAME'S DIRECTORY CANNOT BE WRITTEN: NOTHING WILL BE SAVED IN THIS RUN.");
  for (const Kept& file : kept_) {
    if (!file.left_alone) continue;
    const char* problem = file.refused_as == FileStatus::kNotRegular   ? " IS NOT A PLAIN FILE"
                          : file.refused_as == FileStatus::kHardLinked ? " HAS OTHER HARD LINKS"
                                                                       : " CANNOT BE READ";
    lines.push_back(std::string(file.name) + problem + ": IT IS LEFT ALONE AND NOT SAVED.");
  }
  return lines;
}

std::string StateFiles::closing_notice() const {
  std::vector<const char*> lost;
  // In the order a reader thinks of them: the game first.
  for (const char* name : {kSavedGameFileName, kScoreFileName, kSettingsFileName}) {
    for (const Kept& file : kept_)
      if (std::string_view(file.name) == name && file.not_saved) lost.push_back(file.what);
  }
  if (lost.empty()) return {};
  std::string text = "COULD NOT SAVE ";
  for (std::size_t i = 0; i < lost.size(); ++i) {
    // Three names give "COULD NOT SAVE THE UNFINISHED GAME, THE TALLY AND THE SETTINGS."; with
    // two, the second is already the last, so only " AND " is used.
    if (i > 0) text += i + 1 == lost.size() ? " AND " : ", ";
    text += lost[i];
  }
  return text + ".";
}

void StateFiles::load_settings() {
  const std::optional<std::string> text = take_text(kSettingsFileName);
  if (text) {
    read_settings(*text, state_, palette_);
  } else if (!state_.display.colour_display) {
    read_settings("", state_, palette_);  // the monochrome colours in every case
  }
}

void StateFiles::save_settings() { write(kSettingsFileName, settings_text(state_)); }

void StateFiles::load_saved_game() {
  const std::optional<std::string> text = take_text(kSavedGameFileName);
  if (!text) return;
  // The record is tried first, and the assignment also clears finished_game_ when the text is not
  // one. The record is only kept here, since settling it needs the tally, which load_scores reads.
  if (finished_game_ = read_finished_game(*text); finished_game_) {
    log_.write("files", std::string(kSavedGameFileName) +
                            " holds a finished game whose result was being counted");
  } else if (read_saved_game(*text, state_.setup, state_.game)) {
    state_.run.resumed_game = true;
  } else {
    log_.write("files", std::string(kSavedGameFileName) + " is damaged; a new game starts");
  }
}

void StateFiles::save_game() {
  write(kSavedGameFileName, write_saved_game(state_.setup, state_.game));
}

void StateFiles::delete_saved_game() {
  // A missing file is no failure, so it returns before anything is logged.
  if (kept(kSavedGameFileName).left_alone || !files_.exists(kSavedGameFileName)) return;
  if (const FileOutcome removed = files_.remove_file(kSavedGameFileName); !removed) {
    log_.write("files",
               std::string("could not delete ") + kSavedGameFileName + " (" + removed.reason + ")");
  }
}

void StateFiles::load_scores() {
  const std::optional<std::string> text = take_text(kScoreFileName);
  if (text) read_scores(*text, state_);
  // The tally must be read first, because settling compares it with the record. The reset below
  // keeps a second call from settling the same record again.
  if (finished_game_) settle_finished_game(*finished_game_);
  finished_game_.reset();
}

// Take a record of before 1, 4, 2 and after 1, 5, 2. A tally of 1, 4, 2 lacks the result, so it
// becomes 1, 5, 2 and is saved; 1, 5, 2 already has it, so only the record goes; any other tally
// is kept and logged, and the record goes too.
void StateFiles::settle_finished_game(const FinishedGame& finished) {
  Tally& tally = state_.match.match_score;
  if (tally == finished.before) {
    tally = finished.after;
    save_scores();
    // save_scores returns nothing, so the flag that write has just set tells whether the tally
    // reached the disk.
    if (kept(kScoreFileName).not_saved) return;  // the record stays for a later start
    log_.write("files", "the result of the game that ended last time is counted now");
  } else if (tally != finished.after) {
    log_.write("files", "the tally has changed since the last game ended; it is kept as it is");
  }
  delete_saved_game();
}

void StateFiles::save_scores() { write(kScoreFileName, scores_text(state_)); }

void StateFiles::save_result(const Tally& before) {
  Kept& saved = kept(kSavedGameFileName);
  bool marked = false;
  // For a file left alone, marked stays false and both deletes below return at once, so only the
  // tally is written.
  if (!saved.left_alone) {
    const FileOutcome written = files_.write_file(
        kSavedGameFileName, finished_game_text({before, state_.match.match_score}));
    marked = written.ok;
    if (!marked) {
      log_.write("files", std::string("could not mark the game in ") + kSavedGameFileName +
                              " as finished (" + written.reason + ")");
    }
  }
  if (!marked) delete_saved_game();
  save_scores();
  // A tally not written stays in memory for the quit; the record keeps the result for a start
  // after a quit that could not write it either.
  if (marked && kept(kScoreFileName).not_saved) return;
  // After a failed mark this is a second try at the removal, which does nothing if the first one
  // succeeded.
  delete_saved_game();
}

void StateFiles::write(const char* name, const std::string& content) {
  Kept& file = kept(name);
  if (file.left_alone) {
    file.not_saved = true;
    log_.write("files", std::string(name) + " is left alone in this run; not written");
    return;
  }
  const FileOutcome written = files_.write_file(name, content);
  // The flag reflects the latest attempt only: a tally that failed after a game but was written at
  // the quit is not named by closing_notice.
  file.not_saved = !written;
  if (!written) {
    log_.write("files", std::string("could not write ") + name + " (" + written.reason +
                            "); the old file is kept");
  }
}

}  // namespace gp
