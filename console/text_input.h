// How plaxit reads its answers: from a keyboard, or from an answers file in
// whatever encoding a Windows tool wrote it, and with the lookahead that
// telling a decimal comma from the next answer needs.
#ifndef PLAXIT_CONSOLE_ANSWERS_INPUT_H_
#define PLAXIT_CONSOLE_ANSWERS_INPUT_H_

#include <cstddef>
#include <streambuf>
#include <string>

namespace plaxit {

// Reads `source` as UTF-8, whatever its start says it is: a UTF-8 byte-order
// mark (Notepad) is skipped; UTF-16 with a byte-order mark, little-endian
// (Notepad's "Unicode", Windows PowerShell 5's `>`) or big-endian, is read
// as the same text in UTF-8; anything else passes byte for byte.
class AnswersDecoder final : public std::streambuf {
 public:
  // REQUIRES: `source` outlives the decoder.
  explicit AnswersDecoder(std::streambuf* source) : source_(source) {}

 protected:
  int_type underflow() override;

 private:
  enum class Encoding { kUnknown, kBytes, kUtf16Little, kUtf16Big };
  bool fill();
  int nextUnit();  // the next UTF-16 unit, or -1 at the end

  std::streambuf* source_;
  Encoding encoding_ = Encoding::kUnknown;
  std::string decoded_;
};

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

#endif  // PLAXIT_CONSOLE_ANSWERS_INPUT_H_
