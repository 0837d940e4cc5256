// Records as JSON for scripts and jq: an array with one object a record, one
// object a line, keys as the CSV's header (kColumns). Texts are in UTF-8
// (escapedText()), with every control character and the C1 and bidirectional
// controls escaped as \uXXXX, so the output is the same valid JSON on
// every destination and nothing in it can act on a terminal. Numbers are
// in the shortest form that reads back as the same float; JSON has no
// infinities and not-a-numbers, so those are the strings "inf", "-inf" and
// "nan". The name of an "OBJE" record, and "inside" of a record that lies
// in no other, are null. Lines end in LF on every system.
#ifndef PLAXIT_RECORDS_RECORD_JSON_H_
#define PLAXIT_RECORDS_RECORD_JSON_H_

#include <ostream>

#include "level/record_scan.h"

namespace plaxit {

class JsonRecordWriter {
 public:
  // Writes the opening of the array.
  explicit JsonRecordWriter(std::ostream& out);

  void write(const FoundRecord& found);

  // Writes the end of the array. REQUIRES: called once, last.
  void finish();

 private:
  std::ostream& out_;
  bool first_ = true;
};

}  // namespace plaxit

#endif  // PLAXIT_RECORDS_RECORD_JSON_H_
