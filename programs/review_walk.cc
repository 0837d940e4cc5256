// The review walk: plaxit going object by object through a level; more in
// review_walk.h.
#include "programs/review_walk.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "text/text_input.h"
#include "cli/console_lines.h"
#include "text/number_text.h"
#include "records/record_fields.h"
#include "text/utf8_text.h"
#include "level/object_record.h"
#include "level/record_scan.h"

namespace plaxit {

namespace {

// The choices that change one number, with their menu line and prompt.
struct NumberChoice {
  char choice;
  const RecordField& field;
  const char* menu_line;
  const char* prompt;
};

constexpr NumberChoice kNumberChoices[] = {
    {'2', kNumberFields[0], "(2) change x position", "change x position to: "},
    {'3', kNumberFields[1], "(3) change y position", "change y position to: "},
    {'4', kNumberFields[2], "(4) change z position", "change z position to: "},
    {'5', kNumberFields[3], "(5) change x rotation", "change x rotation to: "},
    {'6', kNumberFields[4], "(6) change y rotation", "change y rotation to: "},
    {'7', kNumberFields[5], "(7) change z rotation", "change z rotation to: "},
};

constexpr char kNextChoice = '0';
constexpr char kSkipChoice = '1';
constexpr char kGableGardenChoice = '8';

enum class Outcome { kNextObject, kSkipRest };

// How many characters of an unusable answer its message shows.
constexpr std::size_t kAnswerShown = 40;

bool isDigit(int c) { return c >= '0' && c <= '9'; }

// The number choice typed as `choice`, or nullptr for any other character.
const NumberChoice* numberChoiceFor(char choice) {
  for (const NumberChoice& number : kNumberChoices)
    if (number.choice == choice) return &number;
  return nullptr;
}

void showNumbers(std::ostream& out, std::string_view heading, const ObjectRecord& record,
                 FieldKind kind) {
  writeLine(out, {heading, numbersLine(record, kind, NumberNames::kAxes)});
}

// One line of the display: `heading` and a level text as the terminal rule
// shows it.
void showText(std::ostream& out, std::string_view heading, std::string_view text,
              TerminalKind out_kind) {
  out << heading;
  writeVisible(out, text, out_kind);
  out << lineEnd(out) << std::flush;
}

void showRecord(const ObjectRecord& record, std::ostream& out, TerminalKind out_kind) {
  out << record.tagText();
  showText(out, " found: ", record.label(), out_kind);
  showText(out, "room: ", record.room(), out_kind);
  showText(out, "type: ", record.typeText(), out_kind);
  if (record.kind() == RecordKind::kModel) showText(out, "name: ", record.name(), out_kind);
  showNumbers(out, "position: ", record, FieldKind::kPosition);
  showNumbers(out, "rotation: ", record, FieldKind::kRotation);
  writeLine(out, {});
}

void showMenu(bool offers_gable_garden, std::ostream& out) {
  writeLine(out, {"--- changes menu ---"});
  writeLine(out, {"(0) don't change and go to the next object"});
  writeLine(out, {"(1) don't change and skip through the rest of the file"});
  for (const NumberChoice& number : kNumberChoices)
    writeLine(out, {number.menu_line});
  if (offers_gable_garden)
    writeLine(out, {"(8) make it visible in gable garden!"});
}

// Reads one choice: skips white space and takes the next character. Returns
// the choice to go to the next object when `in` has ended or failed.
char readChoice(std::istream& in) {
  char choice = kNextChoice;
  in >> choice;
  return choice;
}

// Appends to `*answer` what stands in `answers` up to the next white space,
// without taking it, until `answer` holds kAnswerShown characters.
void appendUpToSpace(AnswerBuffer& answers, std::string* answer) {
  for (std::size_t ahead = 0;; ++ahead) {
    const auto c = answers.peekAhead(ahead);
    if (c == std::char_traits<char>::eof() || isWhiteSpace(c) ||
        answer->size() >= kTakenLimit)
      break;
    answer->push_back(static_cast<char>(c));
  }
  // Whole characters, at most kAnswerShown of them.
  std::size_t at = 0;
  for (std::size_t count = 0; at < answer->size() && count < kAnswerShown; ++count)
    at += textUnitAt(*answer, at).size;
  answer->resize(at);
}

// Sets `*unusable`, if it has not been set before, when the answers that
// `source` decodes ended in the middle of a UTF-16 unit and the read at
// `prompt` took the last whole character of them.
void noteCutInput(const FoundRecord& found, std::string_view prompt,
                  const std::streambuf* source, AnswerBuffer& buffer,
                  std::optional<UnusableAnswer>* unusable) {
  // Once the source has ended, looking ahead waits for nothing.
  if (unusable->has_value() || !endedInsideUnit(source) ||
      buffer.peekAhead(0) != std::char_traits<char>::eof())
    return;
  UnusableAnswer problem{found.number, std::string(prompt), "", "",
                         UnusableAnswer::kCutCharacter};
  problem.prompt.pop_back();  // the space after the colon
  *unusable = std::move(problem);
}

// Shows `record` with the changes menu and applies the answers until the
// user moves on. Returns how the user moved on. Sets `*unusable` for the
// first answer that cannot be used as asked, if it has not been set before.
// `in` reads through `buffer` from `source`, the walk's input as given.
Outcome reviewRecord(const FoundRecord& found, const std::streambuf* source,
                     AnswerBuffer& buffer, std::istream& in, std::ostream& out,
                     TerminalKind out_kind, const std::function<void()>& changed,
                     std::optional<UnusableAnswer>* unusable) {
  ObjectRecord record = found.record;
  for (;;) {
    showRecord(record, out, out_kind);
    const bool offers_gable_garden = record.offersGableGarden();
    showMenu(offers_gable_garden, out);
    writePrompt(out, "your choice: ");
    const char choice = readChoice(in);
    noteCutInput(found, "your choice: ", source, buffer, unusable);
    if (choice == kNextChoice) return Outcome::kNextObject;
    if (choice == kSkipChoice) return Outcome::kSkipRest;
    if (choice == kGableGardenChoice && offers_gable_garden) {
      record.moveToGableGarden();
      if (changed) changed();
    }
    const NumberChoice* number = numberChoiceFor(choice);
    if (number == nullptr) continue;
    writePrompt(out, number->prompt);
    float value = 0.0f;
    bool too_large = false;
    std::string taken;
    const bool already_failed = in.fail();
    const bool read = readNumber(in, &value, &too_large, &taken);
    if (read) {
      setNumber(record, number->field, value);
      if (changed) changed();
    }
    if (unusable->has_value() || already_failed) {
      noteCutInput(found, number->prompt, source, buffer, unusable);
      continue;
    }

    // Whether this answer is what the user meant: the number is read as
    // designed, then the next character is looked at without taking it.
    // Only white space or the end of the answers may follow a number; a
    // comma and a digit mean a decimal comma.
    UnusableAnswer problem{found.number, number->prompt, taken, taken,
                           UnusableAnswer::kNotANumber};
    problem.prompt.pop_back();  // the space after the colon
    if (read) {
      const auto next = buffer.peekAhead(0);
      if (next == std::char_traits<char>::eof() || isWhiteSpace(next)) {
        noteCutInput(found, number->prompt, source, buffer, unusable);
        continue;
      }
      problem.why = next == ',' && isDigit(buffer.peekAhead(1)) ? UnusableAnswer::kDecimalComma
                                                                : UnusableAnswer::kMoreBehind;
    } else if (too_large) {
      problem.why = UnusableAnswer::kTooLarge;
    } else if (taken.empty() && buffer.peekAhead(0) == std::char_traits<char>::eof()) {
      problem.why = endedInsideUnit(source) ? UnusableAnswer::kCutCharacter
                                            : UnusableAnswer::kEnded;
    }
    appendUpToSpace(buffer, &problem.answer);
    *unusable = std::move(problem);
  }
}

}  // namespace

std::optional<UnusableAnswer> reviewWalk(LevelImage& image, std::istream& in,
                                         std::ostream& out, TerminalKind out_kind,
                                         const std::function<void()>& changed) {
  // The walk reads through a buffer of its own, which can look ahead.
  AnswerBuffer buffer(in.rdbuf());
  std::istream answers(&buffer);
  if (!in.good()) answers.setstate(std::ios::failbit);
  std::optional<UnusableAnswer> unusable;
  RecordScan scan(image);
  while (std::optional<FoundRecord> found = scan.next()) {
    if (reviewRecord(*found, in.rdbuf(), buffer, answers, out, out_kind, changed, &unusable) ==
        Outcome::kSkipRest)
      break;
  }
  return unusable;
}

}  // namespace plaxit
