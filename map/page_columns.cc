// The page's columns of objects in a compact form; more in page_columns.h.
#include "map/page_columns.h"

#include <algorithm>

#include "map/page_text.h"
#include "text/base64_text.h"

namespace plaxit {

namespace {

// The bytes of an index into a table of `distinct` values.
std::size_t indexWidth(std::size_t distinct) {
  // The largest index is one less than the number of values: 256 values still fit one byte, 257
  // need two. An empty table is handled apart, as 0 - 1 would wrap to the largest number and give
  // 4.
  return static_cast<std::size_t>(
      widthFor(distinct == 0 ? 0 : static_cast<std::uint32_t>(distinct - 1)));
}

// Appends ,"width":W,"of":BASE64 for the indices `of` into a table of
// `distinct` values to `*json`.
void appendIndices(const std::vector<std::uint32_t>& of, std::size_t distinct,
                   std::string* json) {
  const int width = static_cast<int>(indexWidth(distinct));
  NumberColumn column(width, of.size());
  for (std::uint32_t index : of) column.add(index);
  *json += ",\"width\":";
  *json += std::to_string(width);
  *json += ",\"of\":";
  column.appendJson(json);
}

// The characters of base64 for `bytes` bytes.
std::size_t base64Size(std::size_t bytes) { return (bytes + 2) / 3 * 4; }

}  // namespace

// The lowest byte goes first: 0x1234 at width 2 becomes 34 12. Bits above the width are dropped
// without notice, so the width must come from the largest value.
void NumberColumn::add(std::uint32_t value) {
  for (int k = 0; k < width_; ++k) bytes_ += static_cast<char>((value >> (8 * k)) & 0xFF);
}

void NumberColumn::appendJson(std::string* json) const {
  *json += '"';
  appendBase64(bytes_, json);
  *json += '"';
}

// 255 gives 1, 256 gives 2 and 65536 gives 4. Three bytes would do for some, but the script's
// typed arrays have no elements of that size.
int widthFor(std::uint32_t largest) { return largest < 0x100 ? 1 : largest < 0x10000 ? 2 : 4; }

void ValueColumn::add(std::uint32_t value) {
  // The size before the push is the index the new value will have; for a value seen before,
  // try_emplace() leaves the old index in place.
  const auto [at, added] = index_.try_emplace(value, static_cast<std::uint32_t>(values_.size()));
  if (added) values_.push_back(value);
  of_.push_back(at->second);
}

void ValueColumn::appendJson(std::string* json) const {
  const std::size_t count = of_.size(), distinct = values_.size();
  // For 1000 objects with 10 distinct values the table takes 56 + 1336 = 1392 characters against
  // 5336 without it. When all values differ the indices only add to the length, so each object
  // gets its value.
  const bool table =
      base64Size(4 * distinct) + base64Size(indexWidth(distinct) * count) < base64Size(4 * count);
  NumberColumn values(4, table ? values_.size() : of_.size());
  if (table) {
    for (std::uint32_t value : values_) values.add(value);
  } else {
    // Without the table, each object's value is looked up again through its index, which restores
    // the order of the objects.
    for (std::uint32_t index : of_) values.add(values_[index]);
  }
  *json += "{\"values\":";
  values.appendJson(json);
  if (table) appendIndices(of_, distinct, json);
  *json += '}';
}

void TextColumn::add(std::string_view text) {
  // Texts that agree up to the cut share one entry, even if they differ after it. The map's keys
  // are views of the caller's bytes, not copies.
  const std::string_view start = text.substr(0, kPageTextBytes);
  const auto [at, added] = index_.try_emplace(start, static_cast<std::uint32_t>(texts_.size()));
  if (added) texts_.push_back(start);
  of_.push_back(at->second);
}

void TextColumn::appendJson(std::string* json) const {
  std::vector<std::string> shown;
  shown.reserve(texts_.size());
  // Both sizes count the texts as escaped JSON, with one character for each comma. Each distinct
  // text is converted once, however many objects share it.
  std::size_t table_size = base64Size(indexWidth(texts_.size()) * of_.size()), plain_size = 0;
  for (std::string_view text : texts_) {
    shown.push_back(pageJsonText(pageText(text, kPageTextColumns)));
    table_size += shown.back().size() + 1;
  }
  for (std::uint32_t index : of_) plain_size += shown[index].size() + 1;
  const bool table = table_size < plain_size;
  *json += "{\"values\":[";
  const std::size_t items = table ? shown.size() : of_.size();
  for (std::size_t i = 0; i < items; ++i) {
    if (i > 0) *json += ',';
    *json += shown[table ? i : of_[i]];
  }
  *json += ']';
  if (table) appendIndices(of_, texts_.size(), json);
  *json += '}';
}

void FingerprintColumn::add(std::string_view fingerprint) {
  if (as_bytes_) {
    // The first fingerprint that is not empty sets the letter for the column; a later one with
    // another letter ends the byte form.
    if (prefix_.empty() && !fingerprint.empty()) prefix_ = fingerprint.substr(0, 1);
    const auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c - 'a' + 10; };
    // Capital digits are refused, since the bytes could only be turned back into small ones.
    if (fingerprint.size() == 13 && fingerprint.substr(0, 1) == prefix_ &&
        fingerprint.find_first_not_of("0123456789abcdef", 1) == std::string_view::npos) {
      // Two digits make one byte: "a3" becomes 10 << 4 | 3 = 0xa3.
      for (std::size_t k = 1; k < 13; k += 2)
        bytes_ += static_cast<char>(digit(fingerprint[k]) << 4 | digit(fingerprint[k + 1]));
      return;
    }
    // Not of that form: every fingerprint so far as its text.
    as_bytes_ = false;
    static constexpr char kHex[] = "0123456789abcdef";
    // Each earlier fingerprint left exactly six bytes, so the letter and their 12 digits give its
    // text back. This runs once at most, and the fingerprint at hand is added after it to keep the
    // order.
    for (std::size_t at = 0; at < bytes_.size(); at += 6) {
      std::string text = prefix_;
      for (std::size_t k = at; k < at + 6; ++k) {
        // A char may be signed: without the cast, a byte from 0x80 on would shift to a negative
        // index.
        text += kHex[static_cast<unsigned char>(bytes_[k]) >> 4];
        text += kHex[bytes_[k] & 15];
      }
      texts_.push_back(std::move(text));
    }
  }
  texts_.emplace_back(fingerprint);
}

void FingerprintColumn::appendJson(std::string* json) const {
  if (as_bytes_) {
    *json += "{\"prefix\":";
    *json += pageJsonText(prefix_);
    *json += ",\"bytes\":\"";
    appendBase64(bytes_, json);
    *json += "\"}";
    return;
  }
  std::size_t length = 0;
  for (const std::string& text : texts_) length = std::max(length, text.size());
  std::string texts;
  texts.reserve(length * texts_.size());
  // With equal lengths, the text of object i starts at i * length, so no separators are needed.
  for (const std::string& text : texts_) texts += text + std::string(length - text.size(), ' ');
  *json += "{\"texts\":";
  *json += pageJsonText(texts);
  *json += ",\"length\":";
  *json += std::to_string(length);
  *json += '}';
}

}  // namespace plaxit
