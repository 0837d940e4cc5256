// plaxit-set's guard for chains of calls; more in output_chain.h.
#include "changes/output_chain.h"

#include <algorithm>

#include "cli/exit_status.h"
#include "cli/level_loading.h"
#include "cli/program_messages.h"
#include "platform/standard_streams.h"

namespace plaxit {

namespace {

bool isWritten(std::int64_t offset, const std::vector<ByteSpan>& written) {
  return std::any_of(written.begin(), written.end(), [offset](const ByteSpan& span) {
    return offset >= span.offset && offset < span.offset + span.size;
  });
}

// The first object whose bytes hold `offset`, or nullptr.
const FoundRecord* objectHolding(std::int64_t offset, const std::vector<FoundRecord>& records) {
  for (const FoundRecord& found : records)
    if (offset >= found.record.offset() && offset < found.end) return &found;
  return nullptr;
}

std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

}  // namespace

std::string droppedChanges(const LevelImage& level, std::string_view old_output,
                           const std::vector<FoundRecord>& records,
                           const std::vector<ByteSpan>& written) {
  if (old_output.size() != static_cast<std::size_t>(level.length))
    return "its length is " + std::to_string(old_output.size()) + " bytes, the level's " +
           std::to_string(level.length);
  const unsigned char* bytes = bytesAt(level, 0, level.length);
  std::vector<int> objects;
  std::size_t outside_runs = 0;
  std::int64_t last_outside = -2;
  const FoundRecord* last_holder = nullptr;
  for (std::int64_t offset = 0; offset < level.length; ++offset) {
    const auto at = static_cast<std::size_t>(offset);
    if (static_cast<unsigned char>(old_output[at]) == bytes[at] || isWritten(offset, written))
      continue;
    // Bytes that differ come in runs: the object of the last one is asked
    // first, so a long run costs one look-up.
    if (last_holder != nullptr && offset < last_holder->end) continue;
    last_holder = objectHolding(offset, records);
    if (last_holder == nullptr) {
      if (last_outside + 1 != offset) ++outside_runs;
      last_outside = offset;
    } else if (std::find(objects.begin(), objects.end(), last_holder->number) == objects.end()) {
      objects.push_back(last_holder->number);
    }
  }
  std::sort(objects.begin(), objects.end());
  std::vector<std::string> names;
  if (!objects.empty())
    names.push_back(std::string(objects.size() == 1 ? "object " : "objects ") +
                    std::to_string(objects.front()));
  for (std::size_t i = 1; i < objects.size(); ++i) names.push_back(std::to_string(objects[i]));
  if (outside_runs > 0)
    names.push_back(std::to_string(outside_runs) + (outside_runs == 1 ? " run" : " runs") +
                    " of bytes outside every object");
  if (names.empty()) return std::string();
  return listed(names) + (objects.size() + outside_runs == 1 ? " differs" : " differ") +
         " from the level";
}

std::optional<int> checkWhereItGoes(std::string_view program,
                                    const std::filesystem::path& level_path,
                                    const LevelImage& level, std::vector<FoundRecord>& records,
                                    const Changes& changes, const std::filesystem::path& output,
                                    OutputName output_name, bool output_named,
                                    OlderChanges older, const LockedFile* replacing,
                                    ProgramStreams& streams) {
  // The save copies the level's file: where the output's folder clones it,
  // the copy needs no room for its bytes.
  const File* copied_from = level.bytes.isMapped() ? &level.file : nullptr;
  if (!checkOutput(program, output, output_name, level.length, copied_from, replacing, streams))
    return kExitFailure;
  if (output_named) return std::nullopt;
  // Mapped as the level is: a copy of any size costs no memory.
  LevelImage old_output;
  const MappedLoad how = mappedLoad(program, output, false, false, kExitFailure, streams);
  SystemError error;
  std::string dropped;
  if (!loadMapped(output, how, &old_output, &error)) {
    if (error.kind == ErrorKind::kNotFound) return std::nullopt;
    if (error.kind != ErrorKind::kTooLarge) {
      writeFileError(streams, program, output, loadFailureText(error));
      return kExitFailure;
    }
    dropped = "its length is 2 GiB or more, the level's " + std::to_string(level.length) +
              " bytes";
  } else {
    const unsigned char* bytes = bytesAt(old_output, 0, old_output.length);
    dropped = droppedChanges(
        level,
        std::string_view(reinterpret_cast<const char*>(bytes),
                         static_cast<std::size_t>(old_output.length)),
        records, writtenBytes(changes, records));
  }
  if (dropped.empty()) return std::nullopt;
  const std::string level_text = pathText(level_path), copy = pathText(output);
  if (older == OlderChanges::kReplace) {
    writeError(streams, program,
               "warning: " + copy + " held changes that " + level_text + " has not (" +
                   dropped + "); --force replaces it");
    return std::nullopt;
  }
  writeError(streams, program,
             copy + " holds changes that " + level_text + " has not: " + dropped +
                 "; nothing was written");
  writeError(streams, program,
             "to add to them, edit that copy again: add --again (or -o " + copy + " " + copy +
                 " in place of " + level_text + ")");
  writeError(streams, program,
             "to start again from " + level_text + ", add --force, which replaces " + copy);
  return kExitUsage;
}

}  // namespace plaxit
