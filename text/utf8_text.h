// Level texts as Unicode text.
//
// A level's texts are bytes in no stated character set: mostly ASCII,
// sometimes UTF-8, and in levels made on a Western Windows single bytes of
// Windows-1252 such as 0xE9 for "é". Where a text goes into a format that
// must be valid UTF-8 (CSV and JSON for other programs, the map's SVG),
// escapedText() turns it into UTF-8 one to one; the table counts its width
// in the columns a terminal shows.
#ifndef PLAXIT_TEXT_UTF8_TEXT_H_
#define PLAXIT_TEXT_UTF8_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace plaxit {

// One step through bytes that may or may not be UTF-8: a whole valid UTF-8
// sequence, or a single byte that does not start one.
struct TextUnit {
  char32_t code_point;  // the byte itself when !valid
  std::size_t size;     // bytes taken, 1 to 4
  bool valid;
};

// The unit that starts at `at`. REQUIRES: at < text.size().
TextUnit textUnitAt(std::string_view text, std::size_t at);

// Returns `text` as valid UTF-8, one to one, so that two different texts
// never look the same: every valid UTF-8 sequence stays as it is, but for
// the backslash, which becomes "\\"; every other byte becomes "\x" and two
// capital hexadecimal digits ("Caf\xE9" for the Windows-1252 "Café").
// Control characters stay: the caller decides what its format does with
// them. With kBackslashOnce the backslash stays one backslash: for texts
// that are only read by people (the map), where a doubled one misleads.
enum class Backslash { kDoubled, kOnce };
std::string escapedText(std::string_view text, Backslash backslash = Backslash::kDoubled);

// Returns `text` as valid UTF-8 for reading what another program wrote in
// a legacy code page: every valid UTF-8 sequence stays as it is, and every
// other byte is read as the Windows-1252 character it stands for (0xE9 as
// "é", 0x80 as "€"); the five bytes that code page leaves unassigned (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) become U+FFFD.
std::string windows1252Text(std::string_view text);

// The letter that `byte` stands for in Windows-1252: the byte itself below
// 0x80 and from 0xA0 on; 0 for the five bytes the code page leaves
// unassigned.
char32_t windows1252Letter(unsigned char byte);

// Appends the UTF-8 form of the code point `c` to `*out`.
// REQUIRES: `c` is a Unicode scalar value.
void appendUtf8(char32_t c, std::string* out);

// The number of terminal columns `text` takes: two for an East Asian wide
// or full-width character, none for a combining mark or a zero-width
// character, one for anything else (also for a byte that is not UTF-8,
// which a terminal shows as one replacement character).
std::size_t displayWidth(std::string_view text);

// Returns `text` cut to at most `columns` terminal columns, ending in `mark`
// when anything was cut; whole characters only: a combining mark or a
// zero-width character stays with the character before it, and goes with
// it when that one is cut.
// REQUIRES: columns >= displayWidth(mark).
std::string cutToWidth(std::string_view text, std::size_t columns,
                       std::string_view mark = "\u2026");

// The start of `text`, at most `bytes` long, for a text too long to show
// whole (a level's text can be megabytes): it ends where a character
// begins, never inside a UTF-8 sequence nor between a character and its
// combining marks (it may end up shorter, and empty for a text of
// combining marks alone).
std::string_view headOfText(std::string_view text, std::size_t bytes);

}  // namespace plaxit

#endif  // PLAXIT_TEXT_UTF8_TEXT_H_
