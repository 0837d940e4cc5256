// plaxit-set's guard for chains of calls; more in output_chain.h.
#include "changes/output_chain.h"

#include <algorithm>

#include "cli/exit_status.h"
#include "cli/level_loading.h"
#include "cli/program_messages.h"
#include "platform/save/output_lock.h"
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
                           const std::vector<ByteSpan>& written,
                           const std::vector<NudgedBytes>& nudged) {
  if (old_output.size() != static_cast<std::size_t>(level.length))
    return "its length is " + std::to_string(old_output.size()) + " bytes, the level's " +
           std::to_string(level.length);
  const unsigned char* bytes = bytesAt(level, 0, level.length);
  std::vector<int> objects;
  std::size_t outside_runs = 0;
  std::int64_t last_outside = -2;
  const FoundRecord* last_holder = nullptr;
  const NudgedBytes* nudge = nullptr;
  for (std::int64_t offset = 0; offset < level.length; ++offset) {
    const auto at = static_cast<std::size_t>(offset);
    if (static_cast<unsigned char>(old_output[at]) == bytes[at]) continue;
    const auto nudged_here =
        std::find_if(nudged.begin(), nudged.end(), [offset](const NudgedBytes& run) {
          return offset >= run.span.offset && offset < run.span.offset + run.span.size;
        });
    if (nudged_here != nudged.end()) {
      if (nudge == nullptr) nudge = &*nudged_here;
    } else if (isWritten(offset, written)) {
      continue;
    }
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
  std::string text = listed(names) +
                     (objects.size() + outside_runs == 1 ? " differs" : " differ") +
                     " from the level";
  if (nudge != nullptr)
    text += ", and " + nudge->source + " would nudge the level's value there, not the copy's";
  return text;
}

std::optional<int> checkWhereItGoes(std::string_view program, const LevelTarget& target,
                                    bool output_named, OlderChanges older,
                                    const Changes& changes, EditedLevel& level,
                                    ProgramStreams& streams) {
  const std::filesystem::path& output = target.output;
  const std::int32_t length = level.image.length;
  const OutputName name = target.output_name;
  // The save copies the level's file: where the output's folder clones it,
  // the copy needs no room for its bytes.
  const File* copied_from = level.image.bytes.isMapped() ? &level.image.file : nullptr;
  // The level itself (through a link, say) is compared with nothing.
  if (output_named || level.replacing)
    return checkOutput(program, output, name, length, copied_from, level.lock(), streams)
               ? std::nullopt
               : std::optional<int>(kExitFailure);
  // Taken before the check, which on Windows would take the lock's own
  // handle, or another run's, for a program that holds the file open.
  SystemError error;
  level.output_lock.emplace();
  if (!lockOutput(output, name, target.level, target.wait, &*level.output_lock, &error)) {
    level.output_lock.reset();
    // A directory, a pipe or a device there is told as the check tells it.
    if (error.kind != ErrorKind::kLocked && !checkOutput(program, output, name, length, copied_from, nullptr, streams))
      return kExitFailure;
    writeFileError(streams, program, output, lockFailureText(error));
    return kExitFailure;
  }
  if (!checkOutput(program, output, name, length, copied_from, level.lock(), streams))
    return kExitFailure;
  if (level.output_lock->replaces == Replaces::kNothing) return std::nullopt;
  std::string dropped;
  {
    // Mapped as the level is: a copy of any size costs no memory. Let go
    // before the save, which on Windows replaces no file that is mapped.
    LevelImage old_output;
    const MappedLoad how = mappedLoad(program, output, false, false, kExitFailure, streams);
    if (!loadMapped(output, how, &old_output, &error)) {
      // Removed by a program that takes no lock: the save, which replaces
      // only the file locked, will say so.
      if (error.kind == ErrorKind::kNotFound) return std::nullopt;
      if (error.kind != ErrorKind::kTooLarge) {
        writeFileError(streams, program, output, loadFailureText(error));
        return kExitFailure;
      }
      dropped = "its length is 2 GiB or more, the level's " + std::to_string(length) + " bytes";
    } else {
      const unsigned char* bytes = bytesAt(old_output, 0, old_output.length);
      dropped = droppedChanges(
          level.image,
          std::string_view(reinterpret_cast<const char*>(bytes),
                           static_cast<std::size_t>(old_output.length)),
          level.records, writtenBytes(changes, level.records),
          nudgedFromLevel(changes, level.records));
    }
  }
  if (dropped.empty()) return std::nullopt;
  const std::string level_text = pathText(target.level), copy = pathText(output);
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
