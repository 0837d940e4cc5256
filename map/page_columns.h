// The page's columns of objects in a compact form, so that the data of a
// level of a million objects stays within what a browser reads in seconds.
// Numbers go as base64 of their little-endian bytes, which the script
// decodes into typed arrays. A column of values (the bits of a number
// field, a text) goes as a table of its distinct values with each object's
// index into it, in the fewest bytes (1, 2 or 4) that hold the largest
// index, wherever that is shorter than a value for each object: rooms,
// types, names and most rotations repeat across a level, labels and most
// positions do not.
//
// In JSON, a column of values is {"values": V, "width": W, "of": BASE64}
// with the table, or {"values": V} with a value for each object; V is an
// array of texts, or for numbers base64 of their four bytes each.
#ifndef PLAXIT_MAP_PAGE_COLUMNS_H_
#define PLAXIT_MAP_PAGE_COLUMNS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plaxit {

// Little-endian unsigned numbers of one width, appended one by one.
class NumberColumn {
 public:
  // REQUIRES: width is 1, 2 or 4.
  explicit NumberColumn(int width, std::size_t count = 0) : width_(width) {
    bytes_.reserve(count * static_cast<std::size_t>(width));
  }
  // REQUIRES: value fits in `width` bytes.
  void add(std::uint32_t value);
  // Appends the bytes as a JSON string of base64 to `*json`.
  void appendJson(std::string* json) const;

 private:
  int width_;
  std::string bytes_;
};

// The fewest bytes, 1, 2 or 4, that hold `largest`.
int widthFor(std::uint32_t largest);

// A column of four-byte values, such as the bits of a number field.
class ValueColumn {
 public:
  explicit ValueColumn(std::size_t count) { of_.reserve(count); }
  void add(std::uint32_t value);
  // Appends the column's JSON to `*json`.
  void appendJson(std::string* json) const;

 private:
  std::unordered_map<std::uint32_t, std::uint32_t> index_;
  std::vector<std::uint32_t> values_;  // in the order first seen
  std::vector<std::uint32_t> of_;
};

// A column of texts as the page shows them (pageText()). A text is read no
// further than pageText() looks (kPageTextBytes), so that the texts of
// records that overlap without end cost no more than their start.
class TextColumn {
 public:
  explicit TextColumn(std::size_t count) { of_.reserve(count); }
  // Adds the next object's text, as the level holds it. REQUIRES: the
  // bytes of `text` outlive the column.
  void add(std::string_view text);
  // Appends the column's JSON to `*json`.
  void appendJson(std::string* json) const;

 private:
  std::unordered_map<std::string_view, std::uint32_t> index_;  // by the text's start
  std::vector<std::string_view> texts_;  // the starts, in the order first seen
  std::vector<std::uint32_t> of_;
};

// The objects' fingerprints (recordFingerprint()): where each is one
// letter and 12 hexadecimal digits, the letter once and each one's six
// bytes, {"prefix": "h", "bytes": BASE64}; otherwise every text one after
// the other, each as long as the longest (spaces fill the rest),
// {"texts": "...", "length": L}.
class FingerprintColumn {
 public:
  explicit FingerprintColumn(std::size_t count) { bytes_.reserve(6 * count); }
  void add(std::string_view fingerprint);
  void appendJson(std::string* json) const;

 private:
  std::vector<std::string> texts_;
  std::string prefix_;
  std::string bytes_;
  bool as_bytes_ = true;
};

}  // namespace plaxit

#endif  // PLAXIT_MAP_PAGE_COLUMNS_H_
