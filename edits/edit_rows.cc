// Rows that carry edits, whatever file they came from (a CSV saved by a
// spreadsheet, a JSON array from a script); more in edit_rows.h.
#include "edits/edit_rows.h"

#include <cmath>
#include <cstdint>

#include "edits/display_rounding.h"
#include "edits/duplicate_rows.h"
#include "edits/number_cells.h"
#include "edits/overlapping_edits.h"
#include "edits/record_edit.h"
#include "edits/text_cells.h"
#include "records/record_csv.h"
#include "text/number_text.h"
#include "text/quoted_text.h"
#include "text/utf8_text.h"

namespace plaxit {

namespace {

// A cell as a message shows it: quoted, and cut, so that a huge cell does
// not flood the terminal.
std::string shown(std::string_view cell) { return inQuotes(cutToWidth(cell, 40)); }

// The enum's value serves as the index, so Column and kColumns must keep the same order; the cells
// of EditRow are indexed the same way.
std::string key(Column column) {
  return std::string(kColumns[static_cast<std::size_t>(column)].key);
}

std::string plural(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

// A fingerprint cell has three outcomes: the current one sets *proven, an older one leaves the row
// to the offset and label checks, and anything else refuses it. Cells the row doesn't carry are
// not compared. read() calls this before it takes any edit, so a row for another object changes
// nothing.
bool EditRowReader::checkDescribes(EditRow& row, const FoundRecord& found, bool* proven,
                                   std::string* err) {
  // Returns false so that a failed check can set the message and leave in one statement.
  auto differs = [&](Column column) {
    *err = row.where + ": object " + std::to_string(found.number) +
           " of the level is not what this row describes (its " + key(column) +
           " differs): the file was made from another level, or before later changes of "
           "this one; list the level again and make the changes there";
    return false;
  };
  *proven = false;
  if (const std::optional<EditCell>& fingerprint = row.cell(Column::kFingerprint)) {
    if (fingerprint->text == fingerprints_.of(found)) {
      *proven = true;
    } else if (fingerprint->text.starts_with('x') &&
               fingerprint->text == olderFingerprint(found)) {
      // 1.1.0's covers neither offset nor label: a twin at another offset
      // has it too. Where the row has both, they are checked below.
      if (!row.cell(Column::kOffset) || !row.cell(Column::kLabel)) {
        *err = row.where +
               ": the fingerprint is of plaxit-list 1.1.0, which covers neither the offset nor "
               "the label, and the row has not both to check them: list the level again and "
               "make the changes there";
        return false;
      }
      // *proven stays false here, so the label is still compared below; the flag makes finish()
      // add its warning.
      older_fingerprints_ = true;
    } else {
      return differs(Column::kFingerprint);
    }
  }
  // These are compared even when the fingerprint matched, and against the exact text csvCell()
  // gives, so an offset or tag that was merely reformatted refuses the row.
  for (Column column : {Column::kOffset, Column::kTag}) {
    const std::optional<EditCell>& cell = row.cell(column);
    if (cell && cell->text != csvCell(found, column)) return differs(column);
  }
  const std::optional<EditCell>& label = row.cell(Column::kLabel);
  if (*proven || !label) return true;
  switch (compareTextCell(label->text, recordText(found, Column::kLabel), guarded())) {
    case TextCell::kSame:
      return true;
    // Without a proving fingerprint the label has to identify the object, and a damaged one can't,
    // so this is an error here, while readTexts() merely notes the same result.
    case TextCell::kReencoded:
      *err = row.where + ", column label: the file's encoding lost the text of object " +
             std::to_string(found.number) + "'s label (" + std::string(kEncodingLost) +
             "), so the row cannot be matched to it; " + std::string(kSaveAsUtf8);
      return false;
    case TextCell::kDiffers:
      break;
  }
  return differs(Column::kLabel);
}

// Room edits go to *room and not straight to edits_, because read() places them among the number
// edits in column order.
bool EditRowReader::readTexts(EditRow& row, const FoundRecord& found, bool proven,
                              std::vector<RecordEdit>* room, std::string* err) {
  for (Column column : {Column::kLabel, Column::kRoom, Column::kType, Column::kName}) {
    const std::optional<EditCell>& cell = row.cell(column);
    // A label without a fingerprint proved the row: it is the level's.
    if (!cell || (column == Column::kLabel && !proven)) continue;
    const std::string_view text = recordText(found, column);
    const std::string source = row.where + ", column " + key(column);
    // Asked before the general comparison, since this is the one text difference that becomes an
    // edit. A cell that says gablegarden where the level has it already falls through and compares
    // as the same.
    if (column == Column::kRoom && cell->text == kGableGarden && text != kGableGarden) {
      std::string why;
      if (!checkGableGarden(found.number, found.record, &why)) {
        *err = source + ": " + why;
        return false;
      }
      // No value is set: the field alone says what the edit does, and sameChanges() likewise
      // compares room edits by field without looking at the value.
      RecordEdit edit;
      edit.number = found.number;
      edit.field = &kRoomField;
      edit.source = source;
      room->push_back(std::move(edit));
      continue;
    }
    // The level's text is cut to its head before it is escaped, so a very long text costs little;
    // shown() then cuts the result to the message's width.
    const std::string named = source + ": " + shown(cell->text) + " (the level has " +
                              shown(escapedText(headOfText(text, 200))) + ")";
    switch (compareTextCell(cell->text, text, guarded())) {
      case TextCell::kSame:
        break;
      case TextCell::kReencoded:
        texts_reencoded_.add(named);
        break;
      case TextCell::kDiffers:
        // Without a proving fingerprint a differing room refuses the file, while a differing type
        // or name is still just noted.
        if (column == Column::kRoom && !proven) {
          *err = source + ": " + shown(cell->text) + ": " + std::string(kOnlyGableGarden);
          return false;
        }
        texts_differ_.add(named);
        break;
    }
  }
  return true;
}

// Returns true with *changed false when the cell leaves the level's value alone; edit->value is
// then not set, and read() drops the edit. The steps go from certain to doubtful: the same text,
// the same float, a misread decimal mark, a possible rounding, and what is left is an edit.
bool EditRowReader::readNumber(EditRow& row, const FoundRecord& found, const ColumnInfo& column,
                               RecordEdit* edit, bool* changed, std::string* err) {
  const EditCell& cell = *row.cell(column.column);
  const float stored = numberOf(found.record, *column.field);
  *changed = false;
  // Tested before the decimal mark is applied, so the text plaxit-list writes counts as unchanged
  // whatever mark the file shows.
  if (!cell.number && cell.text == shortestNumber(stored)) return true;

  float value = 0;
  std::string text = cell.text;
  if (cell.number) {
    // Must come before the cast: converting a double outside float's range is undefined behaviour
    // in C++.
    if (!fitsFloat(*cell.number)) {
      *err = edit->source + ": " + shown(text) + ": the number is too large for a float";
      return false;
    }
    value = static_cast<float>(*cell.number);
  } else if (const std::optional<float> special = noFiniteNumber(text)) {
    // Such values skip the decimal mark and the parser here, and the isfinite() test below keeps
    // them from the grouping and rounding checks.
    value = *special;
  } else {
    std::string reason;
    // Puts the number into `text` in the form parseNumber() reads; messages keep quoting
    // cell.text, which is what the user sees in the file.
    if (!numberText(cell.text, reading_.mark, &text, &reason)) {
      *err = edit->source + ": " + shown(cell.text) + ": " + reason;
      return false;
    }
    if (!parseNumber(text, &value, &reason)) {
      *err = edit->source + ": " + shown(cell.text) + ": " + reason;
      // No number at all (not one too large): a spreadsheet's text, date or
      // error where a number was.
      double any = 0;
      // Tells the two failures apart by reading again as a double: 1e39 is beyond a float but fits
      // a double, so it gets no hint about languages. *err is built first because this second call
      // may overwrite `reason`.
      if (!cell.text.empty() && !parseNumber(text, &any, &reason))
        *err += "; " + languageHint(reading_.mark);
      return false;
    }
  }
  // Compares as floats, so another spelling is no edit: "0.10" for a stored 0.1 differs as text
  // but reads as the same float.
  if (sameFieldValue(value, stored)) return true;

  // The checks below need the number as typed, so the text is read again as a double; `value` has
  // already been rounded to the nearest float.
  if (!cell.number && std::isfinite(value)) {
    double exact = 0;
    std::string reason;
    (void)parseNumber(text, &exact, &reason);  // read as a float above, so it reads
    // Refused whatever `rounded` says, so --as-written doesn't let such a cell through.
    if (isMarkReadAsGrouping(exact, stored)) {
      *err = edit->source + ": " + shown(cell.text) + ": the level has " +
             shortestNumber(stored) +
             ", whose decimal mark a spreadsheet took for digit grouping; " +
             languageHint(reading_.mark);
      return false;
    }
    // For a stored 12.3456, the cell "12.35" shows two decimals, so half a unit is 0.005; the
    // difference of 0.0044 lies within it and the cell is tallied. "12.36" is 0.0144 away and
    // becomes an edit. Under kAsWritten both are edits.
    if (reading_.rounded != RoundedCells::kAsWritten &&
        mayBeDisplayRounding(text, exact, stored)) {
      // Refused or kept: in either case no edit.
      rounded_.add(edit->source + ": " + shown(cell.text) + " (the level has " +
                   shortestNumber(stored) + ")");
      return true;
    }
  }
  edit->value = value;
  *changed = true;
  return true;
}

// A failure may leave some of the row's edits in edits_, so the caller must stop at the first
// false, as editsFromCsv() does.
bool EditRowReader::read(EditRow& row, std::string* err) {
  const std::optional<EditCell>& number_cell = row.cell(Column::kNumber);
  const std::string number_text = number_cell ? number_cell->text : std::string();
  int number = 0;
  std::string reason;
  double parsed = 0;
  // The range is checked on the double, before the cast to int. The digits-only test also refuses
  // spellings with a whole value, such as "3.0", "+3" or "1e2".
  if (!parseNumber(number_text, &parsed, &reason) || parsed != std::floor(parsed) ||
      parsed < 1 || parsed > static_cast<double>(records_.size()) ||
      number_text.find_first_not_of("0123456789") != std::string::npos) {
    *err = row.where + ", column number: " + shown(number_text) +
           " is no object of the level (it has " + std::to_string(records_.size()) + ")";
    return false;
  }
  number = static_cast<int>(parsed);
  const FoundRecord& found = records_[static_cast<std::size_t>(number - 1)];
  bool proven = false;
  if (!checkDescribes(row, found, &proven, err)) return false;

  // Edits from here on belong to this row; the duplicate check below compares and removes them by
  // this index.
  const std::size_t begin = edits_.size();
  std::vector<RecordEdit> room;
  if (!readTexts(row, found, proven, &room, err)) return false;
  for (const ColumnInfo& column : kColumns) {
    if (column.field == nullptr) continue;
    if (column.field->kind == FieldKind::kRoom) {
      // In the order of the columns plaxit-list writes.
      for (RecordEdit& edit : room) edits_.push_back(std::move(edit));
      continue;
    }
    if (!row.cell(column.column)) continue;
    RecordEdit edit;
    edit.number = number;
    edit.field = column.field;
    edit.source = row.where + ", column " + std::string(column.key);
    bool changed = false;
    if (!readNumber(row, found, column, &edit, &changed, err)) return false;
    if (changed) edits_.push_back(std::move(edit));
  }

  // The vector has one slot more than there are records, so the number indexes it directly,
  // without the -1 that records_ needs.
  FirstRow& first = rows_of_record_[static_cast<std::size_t>(number)];
  if (!first.seen) {
    // Indices, not iterators, because edits_ grows with later rows. A row without changes is
    // recorded too, as an empty range, so a later row for the object that does change something
    // conflicts with it.
    first = FirstRow{row.where, begin, edits_.size(), true};
    return true;
  }
  // Another row for the same record: one edit if it says the same.
  const std::span<const RecordEdit> all(edits_);
  // If the first row's edits are 4 and 5 and this row added 9 and 10, `begin` is 9: [4, 6) is
  // compared with [9, 11), and the resize to 9 then drops this row's copies.
  const bool same = sameChanges(all.subspan(first.begin, first.end - first.begin),
                                all.subspan(begin));
  edits_.resize(begin);
  if (same) return true;
  *err = first.where + " and " + row.where + " both stand for object " +
         std::to_string(number) + " with different changes; keep one of them";
  return false;
}

// Call it once, after the last row, since it moves the edits out. Both refusals come before *read
// is touched, so a failure leaves it as it was.
bool EditRowReader::finish(EditsRead* read, std::string* err) {
  if (!checkOverlaps(edits_, records_,
                     [this](int number) -> std::string_view {
                       return rows_of_record_[static_cast<std::size_t>(number)].where;
                     },
                     err))
    return false;

  if (rounded_.count != 0 && reading_.rounded == RoundedCells::kRefuse) {
    const bool one = rounded_.count == 1;
    *err = plural(rounded_.count, "number cell", "number cells") +
           " may be display rounding (the level's value rounded to the digits the cell "
           "shows, as a spreadsheet saves a formatted or narrow column) or " +
           (one ? "an edit" : "edits");
    for (const std::string& named : rounded_.named) *err += "\n" + named;
    // The tally names at most kNamed cells but counts every one: with 8 cells, 5 are listed and
    // the line says "and 3 more".
    if (rounded_.count > rounded_.named.size())
      *err += "\nand " + std::to_string(rounded_.count - rounded_.named.size()) + " more";
    *err += std::string("\nrun again with --keep-rounded to leave ") + (one ? "it" : "them") +
            " as the level has " + (one ? "it" : "them") + ", or with --as-written to apply " +
            (one ? "it" : "them") + " as typed";
    return false;
  }
  read->edits = std::move(edits_);
  // Reached with a count under kKeep alone: kRefuse has returned above, and under kAsWritten
  // readNumber() tallies nothing.
  if (rounded_.count != 0)
    read->notes.push_back(plural(rounded_.count, "number cell", "number cells") +
                          " that may be display rounding " +
                          (rounded_.count == 1 ? "was" : "were") + " left as the level has " +
                          (rounded_.count == 1 ? "it" : "them") + " (--keep-rounded), the first at " +
                          rounded_.named.front());
  if (texts_differ_.count != 0) {
    const bool one = texts_differ_.count == 1;
    read->notes.push_back(plural(texts_differ_.count, "text cell differs", "text cells differ") +
                          " from the level, " + (one ? "at " : "the first at ") +
                          texts_differ_.named.front() +
                          "; labels, types, names and rooms other than gablegarden cannot be "
                          "changed, so " + (one ? "it was" : "they were") +
                          " left as the level has " + (one ? "it" : "them"));
  }
  if (texts_reencoded_.count != 0) {
    const bool one = texts_reencoded_.count == 1;
    read->notes.push_back("the file's encoding lost the text of " +
                          plural(texts_reencoded_.count, "cell", "cells") + " (" +
                          std::string(kEncodingLost) + "), " + (one ? "at " : "the first at ") +
                          texts_reencoded_.named.front() + "; " + (one ? "it was" : "they were") +
                          " left as the level has " + (one ? "it" : "them") + "; " +
                          std::string(kSaveAsUtf8));
  }
  if (older_fingerprints_)
    read->notes.push_back(
        "warning: the fingerprints are of plaxit-list 1.1.0; they were checked with the rows' "
        "offsets and labels, but list the level again before the next changes");
  return true;
}

}  // namespace plaxit
