// Reading text that people and their tools write: plaxit's answers (from a
// keyboard, or from an answers file in whatever encoding a Windows tool
// wrote it), and CSV files saved by spreadsheets or PowerShell; with the
// lookahead that telling a decimal comma from the next answer needs.
#ifndef PLAXIT_TEXT_TEXT_INPUT_H_
#define PLAXIT_TEXT_TEXT_INPUT_H_

#include <cstddef>
#include <streambuf>
#include <string>

namespace plaxit {

// Reads `source` as UTF-8, whatever its start says it is: a UTF-8 byte-order
// mark (Notepad) is skipped; UTF-16 with a byte-order mark, little-endian
// (Notepad's "Unicode", Windows PowerShell 5's `>`) or big-endian, is read
// as the same text in UTF-8; anything else passes byte for byte.
// Every program's standard input comes through one.
class InputDecoder final : public std::streambuf {
 public:
  // REQUIRES: `source` outlives the decoder.
  explicit InputDecoder(std::streambuf* source) : source_(source) {}

  // True once a UTF-16 input has ended in the middle of a unit: its last
  // byte, which is no character, was left out. The reader must treat the
  // input as misread, never as read whole.
  bool endedInsideUnit() const { return ended_inside_unit_; }

 protected:
  int_type underflow() override;

 private:
  enum class Encoding { kUnknown, kBytes, kUtf16Little, kUtf16Big };
  bool fill();
  int nextUnit();  // the next UTF-16 unit, or -1 at the end

  std::streambuf* source_;
  Encoding encoding_ = Encoding::kUnknown;
  int pending_ = -1;  // a unit read ahead and not yet decoded
  bool ended_inside_unit_ = false;
  std::string decoded_;
};

// True when `buffer` is an InputDecoder whose input ended in the middle of
// a UTF-16 unit (see InputDecoder::endedInsideUnit()).
bool endedInsideUnit(const std::streambuf* buffer);

// `bytes` decoded as InputDecoder decodes a stream. Sets
// `*ended_inside_unit`, when given, as InputDecoder::endedInsideUnit().
std::string decodedText(const std::string& bytes, bool* ended_inside_unit = nullptr);

// A whole file that a program reads (a CSV, a JSON array) decoded as
// decodedText() does, and UTF-16 without a byte-order mark too (cmd /u
// writes it), recognised by a zero byte in one of its first two bytes,
// since no text in UTF-8 holds one. Returns false and sets *err when UTF-16
// ends in the middle of a unit (an odd count of bytes): its last letter
// would be lost.
[[nodiscard]] bool decodedFileText(const std::string& bytes, std::string* text,
                                   std::string* err);

// A buffer over `source` that can look any number of characters ahead
// without taking them.
class AnswerBuffer final : public std::streambuf {
 public:
  // REQUIRES: `source` outlives the buffer.
  explicit AnswerBuffer(std::streambuf* source) : source_(source) {}

  // The character `ahead` places after the next one to be read (0: the next
  // one), or traits_type::eof() when the input ends before it.
  int_type peekAhead(std::size_t ahead);

 protected:
  int_type underflow() override;

 private:
  std::streambuf* source_;
  std::string ahead_;
};

}  // namespace plaxit

#endif  // PLAXIT_TEXT_TEXT_INPUT_H_
