// What changed between two versions of a level, as a map shows it; more in
// map_comparison.h.
#include "map/map_comparison.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "map/hover_text.h"
#include "records/record_fields.h"

namespace plaxit {

namespace {

// True when anything a record holds differs: a number or a text.
bool recordEdited(const ObjectRecord& before, const ObjectRecord& now) {
  // Numbers go through numberChanged(), so a NaN with the same bytes in both versions is no edit,
  // though == would call it different.
  for (const RecordField& field : kNumberFields)
    if (numberChanged(numberOf(before, field), numberOf(now, field))) return true;
  if (before.kind() != now.kind()) return true;
  if (before.tagText() != now.tagText() || before.typeText() != now.typeText() ||
      before.room() != now.room() || before.label() != now.label())
    return true;
  // The kinds are equal by here, so both records are models when their names are compared. A name
  // that differs on any other kind is not an edit.
  return now.kind() == RecordKind::kModel && before.name() != now.name();
}

}  // namespace

bool numberChanged(float before, float now) {
  // Comparing bits makes 0 and -0 differ and lets two NaNs of the same bytes be equal; a float ==
  // would decide both the other way.
  return std::bit_cast<std::uint32_t>(before) != std::bit_cast<std::uint32_t>(now);
}

Comparison compareLevels(const std::vector<FoundRecord>& original,
                         const std::vector<FoundRecord>& records,
                         const std::vector<std::size_t>& drawn, const Plane& plane,
                         std::string_view original_name, MapDocument* map) {
  Comparison comparison;
  auto counterpart = [&](std::size_t i) {
    // A record is only compared with the one at the same index, and the offsets must agree too, so
    // that two different records are not taken for one that moved.
    return i < original.size() && records[i].record.offset() == original[i].record.offset();
  };
  std::size_t matched = 0;
  for (std::size_t i = 0; i < records.size(); ++i)
    if (counterpart(i)) ++matched;
  // An index where both levels hold a record but the offsets differ counts once: 5 records against
  // 3 with 2 matched gives 5 - 2 = 3.
  comparison.unmatched = std::max(records.size(), original.size()) - matched;

  const RecordField& across = *fieldNamed(plane.across);
  const RecordField& up = *fieldNamed(plane.up);
  std::size_t next_drawn = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    // `drawn` is walked in step with the records, so its indices must ascend. The mark's index is
    // taken before any `continue`; otherwise a drawn record without a counterpart would hold up
    // all later ones.
    const bool is_drawn = next_drawn < drawn.size() && drawn[next_drawn] == i;
    const std::size_t m = is_drawn ? next_drawn++ : 0;
    if (!counterpart(i)) continue;
    const ObjectRecord& now = records[i].record;
    const ObjectRecord& before = original[i].record;
    const std::string number = "#" + std::to_string(records[i].number);
    // Without a mark, any edit counts; a drawn record is only looked at for its position below.
    if (!is_drawn) {
      if (!recordEdited(before, now)) continue;
      comparison.edited_not_drawn.push_back(
          number + (records[i].inside != 0
                        ? " (inside #" + std::to_string(records[i].inside) + ")"
                        : std::string(" (not drawn)")));
      continue;
    }
    std::string changes;
    for (const RecordField& field : kNumberFields) {
      if (field.kind != FieldKind::kPosition ||
          !numberChanged(numberOf(before, field), numberOf(now, field)))
        continue;
      if (!changes.empty()) changes += ", ";
      changes += std::string(field.name) + " " + hoverNumber(numberOf(before, field)) +
                 " \u2192 " + hoverNumber(numberOf(now, field));
    }
    // A drawn record whose rotation or texts alone were edited ends here, without a hover line.
    if (changes.empty()) continue;
    MapMark& mark = map->marks[m];
    addHoverLine(&mark.hover, "moved since " + std::string(original_name) + ": " + changes);
    comparison.moved.push_back(number);
    const PlanePoint from = {numberOf(before, across), numberOf(before, up)};
    const bool in_plane = numberChanged(numberOf(before, across), numberOf(now, across)) ||
                          numberChanged(numberOf(before, up), numberOf(now, up));
    if (!in_plane) {
      mark.ringed = true;
      ++comparison.ringed;
    } else if (std::isfinite(from.across) && std::isfinite(from.up)) {
      // The arrow takes the mark's hover text, so the "moved since" line has to be added before
      // this.
      map->moves.push_back({records[i].number, from, mark.at, mark.hover});
    } else {
      // No arrow can start where no number stood.
      comparison.from_nowhere.push_back(number);
    }
  }
  return comparison;
}

}  // namespace plaxit
