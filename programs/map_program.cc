// plaxit-map: every object of a level file drawn from above; more in
// map_program.h.
#include "programs/map_program.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "cli/command_line.h"
#include "cli/console_lines.h"
#include "cli/exit_status.h"
#include "cli/level_loading.h"
#include "cli/program_messages.h"
#include "map/page_map.h"
#include "level/level_image.h"
#include "level/record_scan.h"
#include "map/level_map.h"
#include "map/svg_map.h"
#include "platform/paths.h"
#include "platform/save/careful_save.h"

namespace plaxit {

namespace {

constexpr char kProgram[] = "plaxit-map";

constexpr char kUsage[] =
    "usage: plaxit-map [options] LEVEL [WORD]\n"
    "\n"
    "Draws every object of the level file LEVEL from above, as an SVG file\n"
    "that a web browser shows: a mark for each object where it stands,\n"
    "labelled with the number that plaxit-list shows and plaxit-set takes,\n"
    "round for MODL and square for OBJE, coloured by room. Hover over a mark\n"
    "for its texts, position and rotation. Objects far from all the others\n"
    "are marked on the border, pointing their way. With WORD, the objects\n"
    "whose label, room, type or name contain WORD (letters A to Z in either\n"
    "case) are drawn strongly, the rest faintly. The map goes to LEVEL.svg;\n"
    "LEVEL is never changed.\n"
    "\n"
    "  --plane PLANE    the plane drawn: xz (x to the right, z up: from\n"
    "                   above; the default), xy or zy\n"
    "  --from ORIGINAL  an arrow for each object that moved since ORIGINAL,\n"
    "                   a ring for one that moved only across the plane\n"
    "  --html           write a page instead, LEVEL.html, where objects are\n"
    "                   found, dragged and saved as a CSV for plaxit-set\n"
    "  -o FILE          write the map to FILE; -o - writes standard output\n"
    "  -h, --help       show this text\n"
    "  --version        show the version\n"
    "\n"
    "Example: plaxit-set dock.level 5 x=12 z=-30\n"
    "         plaxit-map --from dock.level dock.level.plaxed\n";

struct MapCall {
  std::filesystem::path level;
  std::optional<std::filesystem::path> joined_level;  // see joinedLevelPath()
  std::optional<std::string> word;
  const Plane* plane = &kPlanes[0];
  std::optional<std::filesystem::path> from;
  std::optional<std::filesystem::path> output;  // given with -o
  bool html = false;  // the page instead of the SVG
};

// How a file is named, for a WORD that looks like a forgotten output.
constexpr char kHowToWrite[] = "to name the map file, use -o FILE";

constexpr KnownOption kOptions[] = {
    {'\0', "plane", true}, {'\0', "from", true},   {'o', "output", true},
    {'h', "help", false}, {'\0', "version", false}, {'\0', "html", false},
};

// Reads the command line into `*call`. Returns the exit status to end
// with at once (--help, --version or a wrong call), or nothing to go on.
std::optional<int> readCall(const std::vector<std::filesystem::path>& arguments,
                            ProgramStreams& streams, MapCall* call) {
  CommandLine line;
  if (const std::optional<int> status =
          readProgramCall(arguments, kOptions, kProgram, kUsage, streams, &line))
    return status;
  if (const std::filesystem::path* value = line.valueOf("plane")) {
    const std::string plane = argumentText(*value);
    call->plane = planeNamed(plane);
    if (call->plane == nullptr)
      return usageError(streams, kProgram, "unknown plane " + inQuotes(plane) + " (xz, xy or zy)");
  }
  if (const std::filesystem::path* value = line.valueOf("from")) call->from = *value;
  if (const std::filesystem::path* value = line.valueOf("output")) call->output = *value;
  call->html = line.has("html");
  if (call->html && call->from)
    return usageError(streams, kProgram, "--from draws on the SVG map only, not with --html");
  LevelAndWord operands;
  if (const std::optional<int> status =
          readLevelAndWord(line.operands, kProgram, kHowToWrite, streams, &operands))
    return status;
  call->level = std::move(operands.level);
  call->joined_level = std::move(operands.joined_level);
  call->word = std::move(operands.word);
  return std::nullopt;
}

bool isStandardOutput(const std::filesystem::path& output) {
  return argumentText(output) == "-";
}

bool toStandardOutput(const MapCall& call) {
  return call.output && isStandardOutput(*call.output);
}

std::filesystem::path outputOf(const MapCall& call) {
  return call.output ? *call.output : pathBesideLevel(call.level, call.html ? ".html" : ".svg");
}

// A name given with -o is typed; LEVEL.svg and LEVEL.html are made from the
// level's, and a link there is replaced, never followed.
OutputName outputNameOf(const MapCall& call) {
  return call.output ? OutputName::kTyped : OutputName::kDerived;
}

// The level that `level` is the edited copy of (LEVEL for LEVEL.plaxed,
// as outputPathFor() names the copy), or an empty path.
std::filesystem::path editedCopyOf(const std::filesystem::path& level) {
  const auto name = level.filename().native();
  const auto suffix = outputPathFor("a").native().substr(1);  // ".plaxed"
  if (name.size() <= suffix.size() ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return {};
  const std::filesystem::path original =
      level.parent_path() / name.substr(0, name.size() - suffix.size());
  return outputPathFor(original) == level ? original : std::filesystem::path();
}

}  // namespace

OutputRole mapOutputRole(const std::vector<std::filesystem::path>& arguments) {
  CommandLine line;
  std::string err;
  if (!readCommandLine(arguments, kOptions, &line, &err) || line.has("help") ||
      line.has("version"))
    return OutputRole::kWorkIsTheOutput;
  const std::filesystem::path* output = line.valueOf("output");
  return output && isStandardOutput(*output) ? OutputRole::kWorkIsTheOutput
                                             : OutputRole::kWorkIsAFile;
}

int mapProgram(const std::vector<std::filesystem::path>& arguments, ProgramStreams& streams) {
  MapCall call;
  if (const std::optional<int> status = readCall(arguments, streams, &call)) return *status;

  const bool to_standard_output = toStandardOutput(call);
  const std::filesystem::path output = outputOf(call);
  const OutputName output_name = outputNameOf(call);
  // A name made from the level's is never the level: the new file takes
  // that name, whatever stood there. But it may be the original the call
  // names (a copy saved as LEVEL.svg): that file is not replaced, unless
  // only a link to it stands there, which goes and leaves the file as it is.
  if (!to_standard_output && output_name == OutputName::kTyped &&
      sameFile(output, call.level))
    return usageError(streams, kProgram,
                      inQuotes(argumentText(output)) +
                          " is the level file itself: a map never replaces a level");
  if (!to_standard_output && call.from && sameFile(output, *call.from) &&
      (output_name == OutputName::kTyped || !isSymbolicLink(output)))
    return usageError(streams, kProgram,
                      inQuotes(argumentText(output)) +
                          " is the original level file: a map never replaces a level");

  LevelImage image;
  if (!loadLevel(kProgram, call.level, false, kExitFailure, &image, streams, call.joined_level))
    return kExitFailure;
  const std::vector<FoundRecord> records = allRecords(image);
  LevelImage original_image;
  std::vector<FoundRecord> original;
  if (call.from) {
    if (!loadLevel(kProgram, *call.from, false, kExitFailure, &original_image, streams))
      return kExitFailure;
    original = allRecords(original_image);
  }

  LevelMapRequest request;
  request.level_name = argumentText(call.level.filename());
  request.plane = call.plane;
  request.word = call.word;
  request.image = &image;
  if (call.from) request.original_name = argumentText(call.from->filename());
  std::string svg;
  if (call.html) {
    request.each_record = true;
    const std::filesystem::path full = fullPath(call.level);
    writePageMap(levelMap(request, records, nullptr), records, image,
                 {argumentText(call.level.filename()), argumentText(full),
                  argumentText(outputPathFor(full)), argumentText(editedCopyOf(full)),
                  std::string(call.plane->along),
                  contentKey(image)},
                 &svg);
  } else {
    writeSvgMap(levelMap(request, records, call.from ? &original : nullptr), &svg);
  }

  if (to_standard_output) {
    // The same bytes as the file, LF line ends included: a standard
    // stream writes its bytes as they are.
    streams.out.write(svg.data(), static_cast<std::streamsize>(svg.size()));
    streams.out.flush();
    return kExitSuccess;
  }
  if (!checkOutput(kProgram, output, output_name, static_cast<std::int64_t>(svg.size()), nullptr,
                   nullptr, streams))
    return kExitFailure;
  if (const int status =
          reportSave(kProgram, output, saveBytes(svg, output, output_name), streams);
      status != kExitSuccess)
    return status;
  writePathLine(streams.out, streams.out_kind, "map written to ", output, "");
  return kExitSuccess;
}

}  // namespace plaxit
