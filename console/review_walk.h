// The review walk: the heart of plaxit. It goes through a loaded level image
// from its first byte to its last, shows every object record it finds with
// the changes menu, and applies the user's answers to the image in place.
#ifndef PLAXIT_CONSOLE_REVIEW_WALK_H_
#define PLAXIT_CONSOLE_REVIEW_WALK_H_

#include <istream>
#include <ostream>

#include "console/level_text.h"
#include "level/level_image.h"

namespace plaxit {

// Tries every offset of `image`, one byte apart, on the image as edited so
// far; for each object record found, shows it with the changes menu on
// `out` and reads choices and numbers from `in` until the user moves on.
// Returns when the last offset has been passed or the user chose to skip the
// rest of the file. When `in` ends or fails, every later answer counts as
// "go to the next object", so the rest of the walk passes without the user.
// Writes only the displays, menus and prompts; every line is flushed, and
// so is every prompt before an answer is read. Level texts are shown as
// visibleText() shows them for an `out_kind` output.
void reviewWalk(LevelImage& image, std::istream& in, std::ostream& out,
                OutputKind out_kind);

}  // namespace plaxit

#endif  // PLAXIT_CONSOLE_REVIEW_WALK_H_
