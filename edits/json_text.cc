// Checking JSON text as scripts pass it before any value is built; more in
// json_text.h.
#include "edits/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "text/utf8_text.h"

namespace plaxit {

namespace {

// Checks JSON text against the grammar without building any value, and turns byte offsets into
// places for messages. Checker walks the text once with a single cursor: values() takes one outer
// value after another and notes its span, value() follows arrays and objects with a state and a
// stack of open brackets, and scalar() hands strings, numbers and words to their own methods. A
// method that succeeds leaves the cursor just past what it read; one that fails leaves it at the
// place to report, with the reason stored, and values() passes both to the caller.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A byte as a message shows it: 'x' when it is printable ASCII.
std::string shownByte(char c) {
  // A plain char may be signed, so the byte is compared as unsigned: 0xE9 would otherwise be
  // negative. A space is shown in hexadecimal too, since ' ' in quotes is easily overlooked.
  const auto byte = static_cast<unsigned char>(c);
  if (byte > 0x20 && byte < 0x7F) return std::string("'") + c + "'";
  char text[16];
  std::snprintf(text, sizeof text, "the byte 0x%02X", byte);
  return text;
}

// How JSON writes a control character inside a string.
std::string escapeOf(char c) {
  switch (c) {
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\b': return "\\b";
    case '\f': return "\\f";
    default: break;
  }
  char text[8];
  std::snprintf(text, sizeof text, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
  return text;
}

class Checker {
 public:
  explicit Checker(std::string_view text) : text_(text) {}

  // Text that is empty or only white space gives no spans and counts as success. Nothing need
  // stand between two values, so {}{} gives two spans.
  bool values(std::vector<JsonSpan>* values, std::size_t* at, std::string* what) {
    for (skipSpace(); at_ < text_.size(); skipSpace()) {
      const std::size_t begin = at_;
      if (!value()) {
        *at = at_;
        *what = what_;
        return false;
      }
      values->push_back({begin, at_});
    }
    return true;
  }

 private:
  // What may come next. The states with OrClose hold only just after an opening bracket, which is
  // how [] passes and [1,] does not.
  enum class Next { kValue, kValueOrClose, kKeyOrClose, kKey, kColon, kAfterValue };

  bool fail(std::string what) {
    what_ = std::move(what);
    return false;
  }

  void skipSpace() {
    while (at_ < text_.size() && isSpace(text_[at_])) ++at_;
  }

  // One value and all it holds, from at_.
  bool value() {
    // The stack is a string rather than recursion, so deep nesting uses heap memory and cannot
    // exhaust the call stack.
    std::string open;  // '[' and '{' still open, innermost last
    Next next = Next::kValue;
    for (;;) {
      skipSpace();
      // A finished outer value has already returned at the foot of the loop, so the end of the
      // text here always cuts something short.
      if (at_ == text_.size()) {
        if (open.empty()) return fail("the text ends before a value");
        return fail(open.back() == '[' ? "the text ends inside an array"
                                       : "the text ends inside an object");
      }
      const char c = text_[at_];
      switch (next) {
        case Next::kValueOrClose:
          if (c == ']') {
            ++at_;
            open.pop_back();
            next = Next::kAfterValue;
            break;
          }
          [[fallthrough]];
        case Next::kValue:
          if (c == '[' || c == '{') {
            open.push_back(c);
            ++at_;
            next = c == '[' ? Next::kValueOrClose : Next::kKeyOrClose;
          } else {
            if (!scalar()) return false;
            next = Next::kAfterValue;
          }
          break;
        case Next::kKeyOrClose:
          if (c == '}') {
            ++at_;
            open.pop_back();
            next = Next::kAfterValue;
            break;
          }
          [[fallthrough]];
        case Next::kKey:
          if (c != '"') return fail(shownByte(c) + " where a key (a text in quotes) was expected");
          if (!string()) return false;
          next = Next::kColon;
          break;
        case Next::kColon:
          if (c != ':') return fail(shownByte(c) + " where ':' was expected");
          ++at_;
          next = Next::kValue;
          break;
        case Next::kAfterValue: {
          if (open.empty()) return true;
          const char close = open.back() == '[' ? ']' : '}';
          if (c == ',') {
            ++at_;
            // After a comma a closing bracket is no longer allowed: [1,] fails with "']' where a
            // value was expected".
            next = open.back() == '[' ? Next::kValue : Next::kKey;
          } else if (c == close) {
            ++at_;
            // The state stays kAfterValue, because the array or object just closed is itself a
            // value of the one around it.
            open.pop_back();
          } else {
            return fail(shownByte(c) + " where ',' or '" + close + "' was expected");
          }
          break;
        }
      }
      // Returning before skipSpace() runs again makes the span end at the value's last byte,
      // without the white space after it.
      if (next == Next::kAfterValue && open.empty()) return true;
    }
  }

  bool scalar() {
    const char c = text_[at_];
    if (c == '"') return string();
    if (c == '-' || isDigit(c)) return number();
    // Only the word's own letters are compared. In [nullx] the word passes, and value() then
    // refuses the x, where it expects a comma or a bracket.
    for (std::string_view word : {"true", "false", "null"})
      if (text_.substr(at_, word.size()) == word) {
        at_ += word.size();
        return true;
      }
    return fail(shownByte(c) + " where a value was expected");
  }

  bool string() {
    const std::size_t begin = at_++;  // the opening quote
    for (;;) {
      if (at_ == text_.size()) {
        // The error is placed at the opening quote, since the end of the text would not show which
        // string was left open.
        at_ = begin;
        return fail("a string without its closing quote");
      }
      const char c = text_[at_];
      if (c == '"') {
        ++at_;
        return true;
      }
      // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
      // text would be taken for control characters.
      if (static_cast<unsigned char>(c) < 0x20)
        return fail("a control character inside a string (JSON writes it " + escapeOf(c) + ")");
      if (c == '\\') {
        if (!escape()) return false;
        continue;
      }
      const TextUnit unit = textUnitAt(text_, at_);
      if (!unit.valid) return fail("bytes that are not UTF-8");
      at_ += unit.size;
    }
  }

  // One escape from the backslash at at_; a surrogate only in a pair.
  bool escape() {
    const std::size_t begin = at_;
    if (at_ + 1 == text_.size()) return fail("a string without its closing quote");
    const char c = text_[at_ + 1];
    if (std::string_view("\"\\/bfnrt").find(c) != std::string_view::npos) {
      at_ += 2;
      return true;
    }
    if (c != 'u') return fail("an escape that JSON has not: \\" + std::string(1, c));
    auto unit = [&](std::size_t from, unsigned* value) {
      if (from + 6 > text_.size() || text_[from] != '\\' || text_[from + 1] != 'u') return false;
      // from_chars stops at the first character that is no digit and still reports success, so
      // 12G4 would read as 0x12 without this check of all four.
      for (std::size_t i = from + 2; i < from + 6; ++i)
        if (!isHex(text_[i])) return false;
      return std::from_chars(text_.data() + from + 2, text_.data() + from + 6, *value, 16).ec ==
             std::errc();
    };
    unsigned first = 0, second = 0;
    if (!unit(at_, &first)) return fail("\\u without four hexadecimal digits");
    at_ += 6;
    if (first >= 0xDC00 && first <= 0xDFFF) {
      // Back to the backslash, so that the place named is where the escape starts.
      at_ = begin;
      return fail("\\u" + std::string(text_.substr(begin + 2, 4)) + " alone: a low surrogate");
    }
    if (first >= 0xD800 && first <= 0xDBFF) {
      if (!unit(at_, &second) || second < 0xDC00 || second > 0xDFFF) {
        at_ = begin;
        return fail("\\u" + std::string(text_.substr(begin + 2, 4)) +
                    " without the low surrogate that must follow it");
      }
      at_ += 6;
    }
    return true;
  }

  bool number() {
    const std::size_t begin = at_;
    auto digits = [&] {
      const std::size_t from = at_;
      while (at_ < text_.size() && isDigit(text_[at_])) ++at_;
      return at_ > from;
    };
    if (text_[at_] == '-') ++at_;
    if (at_ < text_.size() && text_[at_] == '0') {
      // A leading 0 stands alone. In [01] the number ends after the 0, and value() refuses the 1.
      ++at_;
    } else if (!digits()) {
      return fail("a number as JSON does not write it");
    }
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (!digits()) return fail("a number as JSON does not write it");
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!digits()) return fail("a number as JSON does not write it");
    }
    // The value itself is dropped; the conversion is made only to learn whether it is in range.
    // 1e400 is refused, while 1e-400 passes.
    double value = 0;
    const auto result = std::from_chars(text_.data() + begin, text_.data() + at_, value);
    if (result.ec == std::errc::result_out_of_range && !isTiny(begin)) {
      at_ = begin;
      return fail("a number beyond a double");
    }
    return true;
  }

  // True when the number at `begin` is out of range for being too small
  // (it then reads as 0, as the JSON library reads it).
  bool isTiny(std::size_t begin) const {
    // The search may run past the number into later text, so an e counts only before at_, which
    // number() has already moved to the number's end. npos fails the same test.
    const std::size_t e = text_.find_first_of("eE", begin);
    return e < at_ && e + 1 < at_ && text_[e + 1] == '-';
  }

  std::string_view text_;
  // The next byte to read or, after a failure, the place of the error.
  std::size_t at_ = 0;
  std::string what_;
};

}  // namespace

bool jsonValues(std::string_view text, std::vector<JsonSpan>* values, std::size_t* at,
                std::string* what) {
  return Checker(text).values(values, at, what);
}

std::string jsonPlace(std::string_view text, std::size_t offset) {
  std::size_t line = 1, line_start = 0;
  // The bound by the text's size lets an offset at the very end be placed as well.
  for (std::size_t i = 0; i < offset && i < text.size(); ++i)
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  std::size_t column = 1;
  // Steps by whole characters, so a two-byte letter before the error moves the column by one.
  for (std::size_t i = line_start; i < offset && i < text.size(); ++column)
    i += textUnitAt(text, i).size;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace plaxit
