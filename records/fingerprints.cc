// A record's fingerprint and the checks of 1.1.0's older form; more in
// fingerprints.h.
#include "records/fingerprints.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "text/sha256.h"

namespace plaxit {

namespace {

using Digest = std::array<std::uint8_t, 32>;

// The view borrows the digest's memory, so the digest must outlive each use of it.
std::string_view bytesOf(const Digest& digest) {
  return std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size());
}

// Gives four bytes, lowest first, whatever the width of size_t: 300 (0x12c) becomes 2c 01 00 00.
// Bits above the 32nd are dropped.
std::string littleEndian(std::size_t value) {
  std::string bytes(4, '\0');
  for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
  return bytes;
}

// One link of a text's chain: the block before `chain`.
Digest link(std::string_view block, const Digest& chain) {
  Sha256 sha;
  sha.add(block);
  sha.add(bytesOf(chain));
  return sha.finish();
}

// A text as a fingerprint takes it: the bytes before its first whole block,
// and the chain of its whole blocks.
struct ChainedText {
  std::size_t size = 0;
  std::string_view head;
  Digest chain{};
};

// Walks back from the end of the text, so the short remainder is left at the front. A text of 600
// bytes links bytes 344 to 599, then 88 to 343, and keeps the first 88 as its head; one under 256
// bytes is all head, with a zero chain.
ChainedText chained(std::string_view text) {
  ChainedText out;
  out.size = text.size();
  std::size_t end = text.size();
  while (end >= kFingerprintBlock) {
    out.chain = link(text.substr(end - kFingerprintBlock, kFingerprintBlock), out.chain);
    end -= kFingerprintBlock;
  }
  out.head = text.substr(0, end);
  return out;
}

std::string fingerprintOf(const ObjectRecord& record, const ChainedText& room,
                          const ChainedText& label) {
  Sha256 sha;
  sha.add(record.tagText());
  sha.add(littleEndian(static_cast<std::uint32_t>(record.offset())));
  sha.add(record.fixedBytes().substr(8, 24));
  for (const ChainedText* text : {&room, &label}) {
    // The length goes first because it fixes how many head bytes follow (length modulo the block
    // size), so room and label cannot run into each other unnoticed.
    sha.add(littleEndian(text->size));
    sha.add(text->head);
    sha.add(bytesOf(text->chain));
  }
  const Digest digest = sha.finish();
  // One byte more than the fingerprint for the zero that snprintf appends; the string returned
  // leaves it out.
  char out[kFingerprintSize + 1];
  std::snprintf(out, sizeof out, "h%02x%02x%02x%02x%02x%02x", digest[0], digest[1], digest[2],
                digest[3], digest[4], digest[5]);
  return std::string(out, kFingerprintSize);
}

// FNV-1a, 64 bits, as 1.1.0 used it.
struct Fnv1a {
  std::uint64_t hash = 0xcbf29ce484222325u;
  void add(std::string_view bytes) {
    for (char c : bytes) {
      // Without the cast, a negative char would be sign-extended and flip the upper bits of the
      // hash too.
      hash ^= static_cast<unsigned char>(c);
      hash *= 0x100000001b3u;
    }
  }
};

}  // namespace

std::string recordFingerprint(const FoundRecord& found) {
  return fingerprintOf(found.record, chained(found.record.room()),
                       chained(found.record.label()));
}

std::string olderFingerprint(const FoundRecord& found) {
  Fnv1a fnv;
  fnv.add(found.record.fixedBytes());
  fnv.add(found.record.room());
  char text[16];
  // The mask keeps the low 48 bits, which is what holds the output to 12 digits.
  std::snprintf(text, sizeof text, "x%012llx",
                static_cast<unsigned long long>(fnv.hash & 0xffffffffffffu));
  return text;
}

FingerprintBatch::FingerprintBatch(const std::vector<FoundRecord>& records,
                                   std::span<const int> numbers) {
  // Every text asked for, with the slot its chain goes to.
  struct Asked {
    const char* begin;
    const char* end;
    ChainedText* chained;
  };
  std::vector<const FoundRecord*> found;
  std::vector<bool> asked_for(records.size() + 1, false);
  for (int number : numbers) {
    const auto at = static_cast<std::size_t>(number);
    // Numbers outside the level and repeated ones are passed over, so each record gets one pair of
    // slots.
    if (number >= 1 && at <= records.size() && !asked_for[at]) {
      asked_for[at] = true;
      found.push_back(&records[at - 1]);
    }
  }
  if (!found.empty()) fingerprints_.resize(records.size() + 1);
  // Room and label of found[i] sit at 2 * i and 2 * i + 1. The vector must not grow after this, as
  // `asked` holds pointers into it.
  std::vector<ChainedText> texts(2 * found.size());
  std::vector<Asked> asked;
  for (std::size_t i = 0; i < found.size(); ++i) {
    const std::string_view room = found[i]->texts.room, label = found[i]->texts.label;
    for (std::size_t j = 0; j < 2; ++j) {
      const std::string_view text = j == 0 ? room : label;
      ChainedText& slot = texts[2 * i + j];
      slot.size = text.size();
      slot.head = text.substr(0, text.size() % kFingerprintBlock);
      // A shorter text needs no walk: its chain stays zero, as in chained().
      if (text.size() >= kFingerprintBlock)
        asked.push_back({text.data(), text.data() + text.size(), &slot});
    }
  }
  // Texts that end at one byte, the longest first: one walk back from
  // their end passes each one's first whole block on its way.
  std::sort(asked.begin(), asked.end(), [](const Asked& a, const Asked& b) {
    return a.end != b.end ? a.end < b.end : a.begin < b.begin;
  });
  for (std::size_t i = 0; i < asked.size();) {
    const char* const end = asked[i].end;
    std::size_t j = i;
    while (j < asked.size() && asked[j].end == end) ++j;
    // From the shortest (the last of the group) to the longest.
    Digest chain{};
    const char* at = end;
    // `chain` and `at` carry over from one text to the next. With lengths 300 and 600 at one end,
    // the first links one block and the second adds just one more to reach its two.
    for (std::size_t k = j; k-- > i;) {
      const char* const first_block = end - (end - asked[k].begin) /
                                                static_cast<std::ptrdiff_t>(kFingerprintBlock) *
                                                static_cast<std::ptrdiff_t>(kFingerprintBlock);
      while (at > first_block) {
        chain = link(std::string_view(at - kFingerprintBlock, kFingerprintBlock), chain);
        at -= kFingerprintBlock;
      }
      asked[k].chained->chain = chain;
    }
    i = j;
  }
  for (std::size_t i = 0; i < found.size(); ++i) {
    const std::string fingerprint =
        fingerprintOf(found[i]->record, texts[2 * i], texts[2 * i + 1]);
    // The 13 characters fill the array exactly, with no closing zero.
    std::copy(fingerprint.begin(), fingerprint.end(),
              fingerprints_[static_cast<std::size_t>(found[i]->number)].begin());
  }
}

std::string FingerprintBatch::of(const FoundRecord& found) const {
  const auto at = static_cast<std::size_t>(found.number);
  // A computed fingerprint starts with "h", so a zero first character marks a slot never filled.
  if (at < fingerprints_.size() && fingerprints_[at][0] != '\0')
    return std::string(fingerprints_[at].data(), fingerprints_[at].size());
  return recordFingerprint(found);
}

}  // namespace plaxit
