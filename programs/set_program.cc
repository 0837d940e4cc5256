// plaxit-set: what it shows, and the flow of one call from its command
// line to the save; more in set_program.h.
#include "programs/set_program.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "changes/change_list.h"
#include "changes/change_sources.h"
#include "changes/edited_level.h"
#include "changes/output_chain.h"
#include "cli/console_lines.h"
#include "cli/exit_status.h"
#include "cli/level_loading.h"
#include "programs/set_call.h"
#include "records/record_table.h"

namespace plaxit {

namespace {

constexpr const char* kProgram = kSetProgram;

// The table rows of the `changed` records as they stand now, each behind
// `when` ("before" or "after").
std::vector<std::vector<std::string>> rowsOf(const std::vector<int>& changed,
                                             std::vector<FoundRecord>& records,
                                             const char* when, TerminalKind kind) {
  std::vector<std::vector<std::string>> rows;
  rows.reserve(changed.size());
  for (int number : changed) {
    if (const FoundRecord* found = numbered(records, number)) {
      rows.push_back(tableCells(*found, kind));
      rows.back().insert(rows.back().begin(), when);
    }
  }
  return rows;
}

// Of `rows`, one for each of `numbers`, those of the `kept` numbers.
// REQUIRES: `kept` holds some of `numbers`, in their order.
std::vector<std::vector<std::string>> rowsOfChanged(
    const std::vector<std::vector<std::string>>& rows, const std::vector<int>& numbers,
    const std::vector<int>& kept) {
  std::vector<std::vector<std::string>> chosen;
  std::size_t next = 0;
  for (std::size_t i = 0; i < rows.size() && i < numbers.size() && next < kept.size(); ++i)
    if (numbers[i] == kept[next]) {
      chosen.push_back(rows[i]);
      ++next;
    }
  return chosen;
}

// Shows each changed record before and after, and where the output goes.
void showChanges(const std::vector<std::vector<std::string>>& before,
                 const std::vector<std::vector<std::string>>& after, const SetCall& call,
                 ProgramStreams& streams) {
  if (!before.empty()) {
    std::vector<std::string> headings = tableHeadings();
    headings.insert(headings.begin(), "");  // "before" or "after"
    AlignedTable table(std::move(headings), 1);
    for (const auto& row : before) table.measure(row);
    for (const auto& row : after) table.measure(row);
    table.fitTo(call.wide ? 0 : streams.out_columns);
    table.writeHeadings(streams.out);
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
      table.writeRow(streams.out, before[i]);
      table.writeRow(streams.out, after[i]);
    }
    writeLeftOutNote(streams.out, table, "--wide");
  }
  if (call.dry_run)
    writePathLine(streams.out, streams.out_kind,
                  "(dry run: nothing written; without -n the output file would be ",
                  call.target.output,
                  ")");
  else
    writeSavingLine(streams.out, streams.out_kind, call.target.output);
}

}  // namespace

int setProgram(const std::vector<std::filesystem::path>& arguments, ProgramStreams& streams) {
  SetCall call;
  if (const std::optional<int> status = readSetCall(arguments, streams, &call)) return *status;

  EditedLevel level;
  if (!openEditedLevel(kProgram, call.target, streams, &level)) return kExitFailure;
  Changes changes;
  if (const std::optional<int> status =
          readChanges(kProgram, std::move(call.source), level.records, streams, &changes))
    return *status;
  if (const std::optional<int> status = checkWhereItGoes(
          kProgram, call.target, call.output_named,
          call.force ? OlderChanges::kReplace : OlderChanges::kKeep, changes, level, streams))
    return *status;

  const std::vector<int> changed = changedRecords(changes, level.records.size());
  // An edit's object is warned of before the changes apply, as a change
  // that fails may follow from it; a restored one only where it changes.
  const std::vector<int> edited = editedRecords(changes, level.records.size());
  warnOfInsides(kProgram, edited, level.records, streams);
  const std::vector<FieldValues> values_before = fieldValues(changed, level.records);
  const auto before = rowsOf(changed, level.records, "before", streams.out_kind);
  if (!applyChanges(kProgram, changes, changed, level, streams)) return kExitUsage;
  // Only what really changed is shown and counted.
  const RealChanges real = realChanges(values_before, fieldValues(changed, level.records));
  std::vector<bool> was_edited(level.records.size() + 1, false);
  for (int number : edited) was_edited[static_cast<std::size_t>(number)] = true;
  std::vector<int> restored_only;
  for (int number : real.objects)
    if (!was_edited[static_cast<std::size_t>(number)]) restored_only.push_back(number);
  warnOfInsides(kProgram, restored_only, level.records, streams);
  if (!call.quiet)
    showChanges(rowsOfChanged(before, changed, real.objects),
                rowsOf(real.objects, level.records, "after", streams.out_kind), call, streams);
  const std::string count = changeCount(real);
  if (call.dry_run) {
    if (!call.quiet) writeTextLine(streams.out, streams.out_kind, count);
    return kExitSuccess;
  }
  // The records' views are not used from here on: the save takes the image.
  const std::vector<ByteSpan> written = writtenBytes(changes, level.records);
  const int status = reportSave(
      kProgram, call.target.output,
      saveChanges(std::move(level.image), written, call.target.output, call.target.output_name,
                  level.lock()),
      streams);
  if (status == kExitSuccess && !call.quiet) writeTextLine(streams.out, streams.out_kind, count);
  return status;
}

}  // namespace plaxit
