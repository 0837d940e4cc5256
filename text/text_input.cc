// Reading text that people and their tools write; more in text_input.h.
#include "text/text_input.h"

#include <iterator>
#include <sstream>
#include <utility>

#include <utf8.h>

namespace plaxit {

namespace {

// How much text one underflow decodes at most.
constexpr std::size_t kChunk = 4096;

}  // namespace

// Hands out the unit that fill() put back before it reads two more bytes. Since -1 lies outside
// the unit range 0 to 0xFFFF, it can mean both "nothing put back" and "end of input".
int InputDecoder::nextUnit() {
  if (pending_ >= 0) return std::exchange(pending_, -1);
  const int_type first = source_->sbumpc();
  const int_type second = source_->sbumpc();
  if (traits_type::eq_int_type(first, traits_type::eof())) return -1;
  if (traits_type::eq_int_type(second, traits_type::eof())) {
    ended_inside_unit_ = true;  // a lone last byte is no unit
    return -1;
  }
  const int low = encoding_ == Encoding::kUtf16Little ? first : second;
  // The bytes 3D D8 give 0xD83D in little-endian order and 0x3DD8 in big-endian order.
  const int high = encoding_ == Encoding::kUtf16Little ? second : first;
  return high << 8 | low;
}

// Replaces decoded_ with the next piece of text, so it may run only when the get area is used up.
// The first call also settles encoding_, which then stays for the rest of the input.
bool InputDecoder::fill() {
  decoded_.clear();
  if (encoding_ == Encoding::kUnknown) {
    encoding_ = Encoding::kBytes;
    const int_type first = source_->sgetc();
    if (first == 0xEF || first == 0xFF || first == 0xFE) {
      source_->sbumpc();
      // Only looked at, not taken: when it completes no mark it stays in the source, and just the
      // first byte has to be put into decoded_ by hand.
      const int_type second = source_->sgetc();
      if (first == 0xFF && second == 0xFE) {
        source_->sbumpc();
        encoding_ = Encoding::kUtf16Little;
      } else if (first == 0xFE && second == 0xFF) {
        source_->sbumpc();
        encoding_ = Encoding::kUtf16Big;
      } else if (first == 0xEF && second == 0xBB) {
        source_->sbumpc();
        if (source_->sgetc() == 0xBF)
          source_->sbumpc();
        else
          decoded_ += "\xEF\xBB";  // not a mark after all
      } else {
        decoded_ += traits_type::to_char_type(first);
      }
    }
  }
  if (encoding_ == Encoding::kBytes) {
    while (decoded_.size() < kChunk) {
      const int_type c = source_->sbumpc();
      if (traits_type::eq_int_type(c, traits_type::eof())) break;
      decoded_ += traits_type::to_char_type(c);
      // Hand over what a keyboard typed so far, not a whole chunk.
      if (c == '\n') break;
    }
  } else {
    // The size is tested before a character is added, and one takes up to four bytes, so decoded_
    // can end up to three bytes over kChunk.
    while (decoded_.size() < kChunk) {
      int unit = nextUnit();
      if (unit < 0) break;
      char32_t code_point = static_cast<char32_t>(unit);
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        const int next = nextUnit();
        if (next >= 0xDC00 && next <= 0xDFFF) {
          // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
          code_point = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                       (static_cast<char32_t>(next) - 0xDC00);
        } else {
          code_point = 0xFFFD;  // a lone high surrogate; the next unit stays
          // It may be a letter or start a pair of its own: D800 0041 reads as U+FFFD, then "A". At
          // the end of input it is -1, which leaves nothing put back.
          pending_ = next;
        }
      } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
        code_point = 0xFFFD;
      }
      utf8::append(code_point, std::back_inserter(decoded_));
      if (code_point == '\n') break;
    }
  }
  // Set only after the last append, since growing decoded_ can move its bytes and leave the
  // pointers dangling.
  setg(decoded_.data(), decoded_.data(), decoded_.data() + decoded_.size());
  return !decoded_.empty();
}

InputDecoder::int_type InputDecoder::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  return fill() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

// Judges the outermost buffer alone: an AnswerBuffer over a decoder gives false, as does null.
bool endedInsideUnit(const std::streambuf* buffer) {
  const auto* decoder = dynamic_cast<const InputDecoder*>(buffer);
  return decoder != nullptr && decoder->endedInsideUnit();
}

std::string decodedText(const std::string& bytes, bool* ended_inside_unit) {
  std::stringbuf source(bytes);
  InputDecoder decoder(&source);
  std::string text(std::istreambuf_iterator<char>(&decoder), {});
  // Asked only after the text is drained, because the decoder notices a half unit when it reaches
  // the end.
  if (ended_inside_unit != nullptr) *ended_inside_unit = decoder.endedInsideUnit();
  return text;
}

bool decodedFileText(const std::string& bytes, std::string* text, std::string* err) {
  const bool marked = bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                            (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
  const bool little_unmarked = bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0';
  const bool big_unmarked = bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] != '\0';
  if ((marked || little_unmarked || big_unmarked) && bytes.size() % 2 != 0) {
    *err = "the file ends in the middle of a UTF-16 letter (an odd count of bytes, " +
           std::to_string(bytes.size()) + "): it was cut short";
    return false;
  }
  // Putting the missing mark in front lets the decoder choose the byte order as for a marked file:
  // 41 00 becomes FF FE 41 00 and reads as "A".
  if (little_unmarked)
    *text = decodedText("\xFF\xFE" + bytes);
  else if (big_unmarked)
    *text = decodedText("\xFE\xFF" + bytes);
  else
    *text = decodedText(bytes);
  return true;
}

// May move the characters held, so the get area is stale from the erase until setg() below.
AnswerBuffer::int_type AnswerBuffer::peekAhead(std::size_t ahead) {
  // Keep what is still to be read at the front, so the buffer holds no
  // more than the lookahead asked for.
  const auto unread = static_cast<std::size_t>(egptr() - gptr());
  if (gptr() != ahead_.data()) {
    // With "abcd" held and "ab" read, two are unread, so the first two go and "cd" stays.
    ahead_.erase(0, ahead_.size() - unread);
  }
  while (ahead_.size() <= ahead) {
    const int_type c = source_->sbumpc();
    if (traits_type::eq_int_type(c, traits_type::eof())) break;
    ahead_ += traits_type::to_char_type(c);
  }
  setg(ahead_.data(), ahead_.data(), ahead_.data() + ahead_.size());
  return ahead < ahead_.size() ? traits_type::to_int_type(ahead_[ahead]) : traits_type::eof();
}

AnswerBuffer::int_type AnswerBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  // Nothing is unread here, so the old characters are dropped and just one is fetched from the
  // source.
  return peekAhead(0);
}

}  // namespace plaxit
