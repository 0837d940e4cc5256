// The review walk: the heart of plaxit. It goes through a loaded level image
// from its first byte to its last, shows every object record it finds with
// the changes menu, and applies the user's answers to the image in place.
#ifndef PLAXIT_PROGRAMS_REVIEW_WALK_H_
#define PLAXIT_PROGRAMS_REVIEW_WALK_H_

#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "level/level_image.h"
#include "platform/standard_streams.h"

namespace plaxit {

// An answer that could not be used as it was meant. The walk goes on as it
// always does (a failed number read passes the rest of the objects; a
// number is taken up to the character that does not fit), and the run
// frame tells the user afterwards, so that no such run ends as if all went
// well.
struct UnusableAnswer {
  int object = 0;       // the object's number in the walk, 1 for the first
  std::string prompt;   // "change y position to:"
  std::string answer;   // as read up to the next white space, at most 40 characters
  std::string number;   // the characters taken as the number, for kMoreBehind
  enum Why {
    kNotANumber,    // no complete number stood there
    kTooLarge,      // the number is beyond the range of a float
    kEnded,         // the input ended at the prompt
    kDecimalComma,  // a number directly followed by a comma and a digit
    // A number directly followed by another character that is not white
    // space ("0x1p3", "10.5m", "5x"): the number was stored as far as it
    // went, and the rest read as further answers.
    kMoreBehind,
    // A UTF-16 input that ended in the middle of a unit, met at the prompt:
    // its last byte was left out.
    kCutCharacter,
  } why = kNotANumber;
};

// Tries every offset of `image`, one byte apart, on the image as edited so
// far; for each object record found, shows it with the changes menu on
// `out` and reads choices and numbers from `in` until the user moves on.
// Returns when the last offset has been passed or the user chose to skip the
// rest of the file. When `in` ends or fails, every later answer counts as
// "go to the next object", so the rest of the walk passes without the user.
// Writes only the displays, menus and prompts; every line is flushed, and
// so is every prompt before an answer is read. Level texts are shown as
// visibleText() shows them for an `out_kind` output. Calls `changed`, if
// given, after each answer that changed the image (a number stored, the
// room made gablegarden). Returns the first answer that could not be used
// as it was meant, if there was one.
std::optional<UnusableAnswer> reviewWalk(LevelImage& image, std::istream& in,
                                         std::ostream& out, TerminalKind out_kind,
                                         const std::function<void()>& changed = {});

}  // namespace plaxit

#endif  // PLAXIT_PROGRAMS_REVIEW_WALK_H_
