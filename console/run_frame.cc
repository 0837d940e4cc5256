/*
 * Carries one run from banner to saved file in a fixed order: load the image, test its header,
 * test that the output can be saved, let reviewWalk edit the image in place, then save it. Each
 * test before the walk can end the run, so the user is asked for nothing until all have passed. A
 * failing load, checkCanSave or save leaves its reason in one shared string, which showError
 * prints.
 */
#include "console/run_frame.h"

#include <string>
#include <string_view>
#include <utility>

#include "console/console_lines.h"
#include "console/review_walk.h"
#include "level/level_image.h"

namespace plaxit {

namespace {

constexpr int kSuccess = 0;
constexpr int kFailure = 1;

void showBanner(std::ostream& out) {
  // Round brackets make 60 copies of '='; braces would make a string of the two characters 60 and
  // '='.
  const std::string rule(60, '=');
  writeLine(out, {rule});
  writeLine(out, {"WARNING: This is only a quick hack that makes moving objects in "
            "Airfix Dogfighter .level files possible."});
  writeLine(out, {"It works, but doesn't check for errors, so always keep backup "
            "copies of your level files!"});
  writeLine(out, {rule});
}

// The error text: an empty line, "error:", and the path the error is about
// followed by what is wrong with it.
void showError(std::ostream& err, const std::filesystem::path& path,
               std::string_view reason) {
  writeLine(err, {});
  writeLine(err, {"error:"});
  std::string after = " ";
  after += reason;
  writePathLine(err, "", path, after);
}

}  // namespace

int runFrame(const std::vector<std::filesystem::path>& arguments,
             std::istream& in, std::ostream& out, std::ostream& err,
             OutputKind out_kind) {
  showBanner(out);
  if (arguments.empty()) {
    writeLine(out, {});
    writeLine(out, {"syntax:"});
    writeLine(out, {"plaxit infile.level"});
    return kSuccess;
  }

  const std::filesystem::path& input_path = arguments.front();
  LevelImage image;
  std::string reason;
  if (!load(input_path, &image, &reason)) {
    showError(err, input_path, reason);
    return kFailure;
  }
  // A file without the header is reported on err but ends with kSuccess, unlike a file that cannot
  // be read.
  if (!hasLevelHeader(image)) {
    showError(err, input_path, "is not a valid level file!");
    return kSuccess;
  }
  // Found now, not after the user has made every edit.
  const std::filesystem::path output_path = outputPathFor(input_path);
  if (!checkCanSave(output_path, &reason)) {
    showError(err, output_path, reason);
    return kFailure;
  }

  reviewWalk(image, in, out, out_kind);

  writeLine(out, {"WARNING: This output file may not work with Airfix Dogfighter!"});
  writeLine(out, {" You have to successfully load&save it at least once in the "
            "game's Level Editor before anything else!"});
  writePathLine(out, "(over)writing output file ", output_path, "");
  // save takes the image over, so nothing may read it afterwards.
  if (!save(std::move(image), output_path, &reason)) {
    showError(err, output_path, reason);
    return kFailure;
  }
  return kSuccess;
}

}  // namespace plaxit
