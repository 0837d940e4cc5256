// Tests of finding a word in a record's texts, as plaxit-list and plaxit-map
// filter records (records/word_match.h).
#include "records/word_match.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/record_scan.h"
#include "tests/support/level_fixture.h"

namespace plaxit {
namespace {

TEST(WordMatchTest, FindsAWordWithoutCaseForAsciiLetters) {
  static const struct {
    const char* word;
    std::string text;
    bool found;
  } cases[] = {
      {"jeep", "jeep_2", true},
      {"JEEP", "a_Jeep", true},
      {"", "anything", true},
      {"", "", true},
      {"jeep", "", false},
      {"jeeps", "jeep", false},
      {"aab", "aaab", true},        // a match that starts inside a partial one
      {"abab", "abaabab", true},
      {"abab", "abaaba", false},
      {"\xc3\xa9", "Caf\xc3\xa9", true},   // other bytes compare as they are
      {"\xc3\x89", "Caf\xc3\xa9", false},  // no case folding beyond ASCII
      {"a", std::string("x\0a", 3), true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.found, WordMatcher(c.word).foundIn(c.text)) << c.word << " in " << c.text;
}

TEST(WordMatchTest, LongRepetitiveWordsAndTexts) {
  // The shape that makes a naive search quadratic: it must still answer
  // right (the benchmark shows it answers in one pass).
  const std::string text(1 << 16, 'a');
  EXPECT_FALSE(WordMatcher(std::string(1 << 12, 'a') + "b").foundIn(text));
  EXPECT_TRUE(WordMatcher(std::string(1 << 12, 'a') + "b").foundIn(text + "b"));
}

// The records of `bytes` that mention `word`, asked one record at a time
// (reading each text whole) and through one RecordWordScan.
struct Mentions {
  std::vector<int> alone, scanned;
  std::size_t records = 0;
};

Mentions mentionsIn(const std::string& bytes, const std::string& word) {
  LevelImage image = testing::imageOf(bytes);
  const WordMatcher matcher(word);
  RecordWordScan word_scan(matcher, image);
  Mentions mentions;
  const std::vector<FoundRecord> records = allRecords(image);
  mentions.records = records.size();
  for (const FoundRecord& found : records) {
    if (recordMentions(found, matcher)) mentions.alone.push_back(found.number);
    if (word_scan.mentions(found)) mentions.scanned.push_back(found.number);
  }
  return mentions;
}

TEST(RecordWordScanTest, AnswersAsEachRecordsTextsAnswerAlone) {
  using testing::kHeader;
  using testing::RecordBytes;
  // Every text runs on to one far zero byte; a word near the end stands in
  // all of them, one near the start in few.
  std::string repeated = kHeader;
  for (int i = 0; i < 400; ++i) repeated += "OBJE";
  const std::string tail_word = repeated + "lamp" + std::string(4, '\0');
  const std::string head_word = kHeader + "OBJElampOBJE" + repeated.substr(4) + std::string(4, '\0');

  // A record inside another's label; the word in the inner record's label,
  // which is the outer record's label too, and in a MODL's name.
  RecordBytes outer;
  outer.label = "xMODLjetABCDEFGHIJKLMNOPQRSTUVWlamp";
  RecordBytes named = testing::model();
  named.name = "streetLAMP";
  const std::string nested = kHeader + outer.bytes() + "room" + std::string(3, '\0') +
                             named.bytes() + RecordBytes().bytes();

  // The word across a zero byte stands in no text; the word at the end of
  // one text and the start of the next neither.
  RecordBytes split;
  split.room = "xxla";
  split.label = "mpyy";
  const std::string across = kHeader + split.bytes() + RecordBytes().bytes();

  // Random bytes over a small alphabet: tags, zero bytes and the word's
  // letters are common, and texts overlap every which way.
  std::mt19937 random(11);
  std::string noisy = kHeader;
  const char alphabet[] = {'M', 'O', 'D', 'L', 'B', 'J', 'E', '\0', 'a', 'b'};
  for (int i = 0; i < 20000; ++i) noisy += alphabet[random() % sizeof alphabet];

  static const struct {
    const char* label;
    const std::string& bytes;
    std::vector<std::string> words;
  } cases[] = {
      {"OBJE repeated, word at the end", tail_word, {"lamp", "LAMP", "objelamp", "mpx", ""}},
      {"OBJE repeated, word at the start", head_word, {"lamp", "elampo", "jeob"}},
      {"nested", nested, {"lamp", "modl", "street", "crate", "hangar", "box", "xx"}},
      {"across a zero byte", across, {"lamp", "xxla", "mpyy", "la"}},
      {"noisy", noisy, {"ab", "aba", "ob", "bab", "jeab", "x"}},
  };
  for (const auto& c : cases) {
    for (const std::string& word : c.words) {
      const Mentions mentions = mentionsIn(c.bytes, word);
      EXPECT_EQ(mentions.alone, mentions.scanned) << c.label << ", word " << word;
    }
  }
  // The cases are not empty answers: the word at the end stands in every
  // record, the word at the start in the first record's type only.
  const Mentions at_end = mentionsIn(tail_word, "lamp");
  EXPECT_GT(at_end.records, 390u);
  EXPECT_GT(at_end.scanned.size(), 390u);
  EXPECT_EQ((std::vector<int>{1}), mentionsIn(head_word, "lamp").scanned);
  EXPECT_TRUE(mentionsIn(across, "lamp").scanned.empty());
}

}  // namespace
}  // namespace plaxit
