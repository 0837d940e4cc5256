// Tests of reading CSV text row by row (text/csv_reader.h).
#include "text/csv_reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>


namespace plaxit {
namespace {

// Feeds CsvReader text held in strings and checks the rows, the line each row starts on, the
// separator it settles on and the errors it reports. Where a whole result is wanted, readAll
// drains a reader into a Read, whose rows are compared and printed through the operators of Row.
// Tests of what happens after the end or an error call next() themselves, since they need to call
// it again. The large inputs are built in code and check results as well as bearing the load.
struct Row {
  std::int64_t line;
  std::vector<std::string> fields;

  bool operator==(const Row&) const = default;
};

// GoogleTest finds this through Row's own namespace and uses it for failure messages; without it a
// mismatch would print as raw bytes.
std::ostream& operator<<(std::ostream& out, const Row& row) {
  out << "line " << row.line << ":";
  for (const std::string& field : row.fields) out << " [" << field << "]";
  return out;
}

// An empty error means that the reader came to the end of the text; otherwise rows holds what was
// read before the error.
struct Read {
  char separator;
  std::vector<Row> rows;
  std::string error;
};

Read readAll(std::string_view text) {
  CsvReader reader(text);
  // The separator is asked for before the first next(), so it has to be known without a row having
  // been read.
  Read read{reader.separator(), {}, {}};
  CsvRow row;
  while (reader.next(&row, &read.error)) read.rows.push_back({row.line, row.fields});
  return read;
}

TEST(CsvReaderTest, ReadsWhatSpreadsheetsWrite) {
  static const struct {
    const char* label;
    std::string text;
    char separator;
    std::vector<Row> rows;
  } cases[] = {
      {"plaxit-list's own output, a text holding a quote, a comma and CR LF",
       "number,offset,tag,label,room\r\n"
       "1,8,OBJE,\"a \"\"quoted\"\", label\",\"two\r\nlines\"\r\n"
       "2,59,MODL,spitfire_1,east_runway\r\n",
       ',',
       {{1, {"number", "offset", "tag", "label", "room"}},
        {2, {"1", "8", "OBJE", "a \"quoted\", label", "two\r\nlines"}},
        {4, {"2", "59", "MODL", "spitfire_1", "east_runway"}}}},
      {"LibreOffice, German: BOM, ';', decimal commas, LF",
       "\xEF\xBB\xBFnumber;offset;tag;label;x;y;inside\n"
       "2;59;MODL;spitfire_1;120,5;-0,25;\n"
       "4;169;MODL;ops;1,3257E+07;50757,3;3\n",
       ';',
       {{1, {"number", "offset", "tag", "label", "x", "y", "inside"}},
        {2, {"2", "59", "MODL", "spitfire_1", "120,5", "-0,25", ""}},
        {3, {"4", "169", "MODL", "ops", "1,3257E+07", "50757,3", "3"}}}},
      {"Excel, German: ';' and line breaks inside quotes, no last line end",
       "number;label;room;x\r\n"
       "3;\"decoy;MODL\";\"two\r\nlines\";2,25\r\n"
       "5;\"say \"\"hi\"\"\";\"a\nb\";0,0001",
       ';',
       {{1, {"number", "label", "room", "x"}},
        {2, {"3", "decoy;MODL", "two\r\nlines", "2,25"}},
        {4, {"5", "say \"hi\"", "a\nb", "0,0001"}}}},
      {"old Mac Excel: CR alone", "a,b\rc,d\r", ',', {{1, {"a", "b"}}, {2, {"c", "d"}}}},
      {"mixed line ends, none at the end", "a\r\nb\nc\rd", ',',
       {{1, {"a"}}, {2, {"b"}}, {3, {"c"}}, {4, {"d"}}}},
      {"empty lines are no rows but count", "\r\n\na,b\r\n\r\n\n\rc,d\r\r\n", ',',
       {{3, {"a", "b"}}, {7, {"c", "d"}}}},
      {"LF CR is two line ends", "a\n\rb", ',', {{1, {"a"}}, {3, {"b"}}}},
      {"line ends inside quotes count as lines", "\"x\ry\",\"p\nq\",\"r\n\rs\"\r\nt", ',',
       {{1, {"x\ry", "p\nq", "r\n\rs"}}, {6, {"t"}}}},
      {"a row of empty fields", "a,b,c\r\n,,\r\n", ',',
       {{1, {"a", "b", "c"}}, {2, {"", "", ""}}}},
      {"a row of one empty quoted field", "a\r\n\"\"\r\nb", ',',
       {{1, {"a"}}, {2, {""}}, {3, {"b"}}}},
      {"a separator before the end of the text", "a,b,c\r\n1,2,", ',',
       {{1, {"a", "b", "c"}}, {2, {"1", "2", ""}}}},
      {"quotes doubled inside quotes", "\"\"\"\",\"\"\"\"\"\",\"a\"\"b\",\"\"", ',',
       {{1, {"\"", "\"\"", "a\"b", ""}}}},
      {"a quoted field at the end of the text", "\"a\"", ',', {{1, {"a"}}}},
      {"a quote inside an unquoted field is text", "ab\"c,d,a\"\r\n \"x\",a\"\"b", ',',
       {{1, {"ab\"c", "d", "a\""}}, {2, {" \"x\"", "a\"\"b"}}}},
      {"a byte-order mark after the start is text", "a,\xEF\xBB\xBF", ',',
       {{1, {"a", "\xEF\xBB\xBF"}}}},
      {"only the first BOM is skipped", "\xEF\xBB\xBF\xEF\xBB\xBF" "a", ',',
       {{1, {"\xEF\xBB\xBF" "a"}}}},
      {"a comma in a ';' file is text", "a;b\r\n1,5;\"x;y\"", ';',
       {{1, {"a", "b"}}, {2, {"1,5", "x;y"}}}},
      {"a ';' in a ',' file is text", "a,b\r\n1;5,\"x,y\"", ',',
       {{1, {"a", "b"}}, {2, {"1;5", "x,y"}}}},
      {"a quoted ',' in the header does not decide", "\"a,b\";c,d\r\n1;2,3", ';',
       {{1, {"a,b", "c,d"}}, {2, {"1", "2,3"}}}},
      {"a quoted ';' in the header does not decide", "\"a;\"\"b\"\",c\",d", ',',
       {{1, {"a;\"b\",c", "d"}}}},
      {"a literal quote in the header hides nothing", "x\"y;z,w", ';', {{1, {"x\"y", "z,w"}}}},
      {"a header without a separator means ','", "\r\nnumber\r\n1;5", ',',
       {{2, {"number"}}, {3, {"1;5"}}}},
      {"the header is the first line that is not empty", "\n\n\"a\nb\";c", ';',
       {{3, {"a\nb", "c"}}}},
      {"NUL and other bytes are text", std::string("a\0b,\x1b[2J", 8), ',',
       {{1, {std::string("a\0b", 3), "\x1b[2J"}}}},
      {"nothing", "", ',', {}},
      {"only a BOM", "\xEF\xBB\xBF", ',', {}},
      {"only line ends", "\r\n\n\r", ',', {}},
  };
  for (const auto& c : cases) {
    const Read read = readAll(c.text);
    EXPECT_EQ("", read.error) << c.label;
    EXPECT_EQ(c.separator, read.separator) << c.label;
    EXPECT_EQ(c.rows, read.rows) << c.label;
  }
}

std::string afterQuote(int field) {
  return ": field " + std::to_string(field) +
         " has text after its closing quote (a quote inside a quoted field is"
         " written twice: \"\")";
}

// An array cannot be joined to a literal with +, so the uses wrap it in a std::string.
const char kNoClosingQuote[] = ": a quoted field has no closing quote";

TEST(CsvReaderTest, RejectsBrokenQuotesNamingTheLine) {
  static const struct {
    const char* label;
    std::string text;
    std::size_t rows_before;  // rows read before the error
    std::string error;
  } cases[] = {
      {"unclosed", "\"abc", 0, "line 1" + std::string(kNoClosingQuote)},
      {"unclosed, ending in a doubled quote", "a\r\n\"b\"\"", 1,
       "line 2" + std::string(kNoClosingQuote)},
      {"unclosed: the line where it opens", "a,b\r\nc,\"d\r\n\r\ne,f\r\n", 1,
       "line 2" + std::string(kNoClosingQuote)},
      {"unclosed in the header", "\"number,offset\r\n1,2\r\n", 0,
       "line 1" + std::string(kNoClosingQuote)},
      {"a letter after the closing quote", "a\r\n\r\n\"ab\"c", 1, "line 3" + afterQuote(1)},
      {"a space after a quoted field that spans lines", "x,y\r\n1,\"a\r\nb\" ,c", 1,
       "line 3" + afterQuote(2)},
      {"a quote after a doubled one", "\"a\"\"\"b\"", 0, "line 1" + afterQuote(1)},
      {"',' after a quoted field in a ';' file", "a;b\r\n\"1\",5;2", 1,
       "line 2" + afterQuote(1)},
      {"a doubled quote at the end closes nothing", "a,b,\"c\"\"", 0,
       "line 1" + std::string(kNoClosingQuote)},
      {"two quoted fields without a separator", "\"a\"\"b\"\r\n\"a\" \"b\"", 1,
       "line 2" + afterQuote(1)},
  };
  for (const auto& c : cases) {
    CsvReader reader(c.text);
    CsvRow row;
    std::string err;
    std::size_t rows = 0;
    while (reader.next(&row, &err)) ++rows;
    EXPECT_EQ(c.rows_before, rows) << c.label;
    EXPECT_EQ(c.error, err) << c.label;
    // The reader stays at the error.
    err.clear();
    // Because err was emptied, the comparison below passes only if next() writes the message again
    // rather than just returning false.
    EXPECT_FALSE(reader.next(&row, &err)) << c.label;
    EXPECT_EQ(c.error, err) << c.label;
  }
}

TEST(CsvReaderTest, TheEndStaysTheEnd) {
  CsvReader reader("a\r\n");
  CsvRow row;
  // The old text has to be gone once the end is reached, because callers tell the end from an
  // error by whether err is empty, even when they reuse the string.
  std::string err = "left over";
  ASSERT_TRUE(reader.next(&row, &err));
  EXPECT_FALSE(reader.next(&row, &err));
  EXPECT_EQ("", err);
  EXPECT_FALSE(reader.next(&row, &err));
  EXPECT_EQ("", err);
}

// Shapes of hostile files, each a few MiB: a reader that goes back over
// what it read, or recurses, takes minutes or overflows its stack here.
TEST(CsvReaderTest, HostileShapesTakeOnePass) {
  constexpr std::size_t kCount = 1 << 20;
  {
    const Read read = readAll(std::string(kCount, ','));
    ASSERT_EQ(1u, read.rows.size());
    // Each comma ends one empty field and the end of the text ends one more.
    EXPECT_EQ(kCount + 1, read.rows[0].fields.size());
  }
  {
    // After the opening quote come kCount doubled quotes, each read as one quote character, and
    // then the quote that closes the field.
    std::string quotes = "\"";
    for (std::size_t i = 0; i < kCount; ++i) quotes += "\"\"";
    const Read read = readAll(quotes + "\"\nz");
    ASSERT_EQ(2u, read.rows.size());
    EXPECT_EQ(std::string(kCount, '"'), read.rows[0].fields[0]);
    EXPECT_EQ(2, read.rows[1].line);
  }
  {
    const Read read = readAll("\"" + std::string(kCount, '\n') + "\"\r\nz");
    ASSERT_EQ(2u, read.rows.size());
    // The kCount line ends inside the quotes and the CR LF after them put z on line kCount + 2.
    EXPECT_EQ(static_cast<std::int64_t>(kCount) + 2, read.rows[1].line);
  }
  {
    const Read read = readAll(std::string(kCount, '\r') + "\n;");
    ASSERT_EQ(1u, read.rows.size());
    // The last CR joins the LF into one line end, so kCount empty lines come before the ';', which
    // is itself the header and decides the separator.
    EXPECT_EQ(static_cast<std::int64_t>(kCount) + 1, read.rows[0].line);
    EXPECT_EQ(';', read.separator);
  }
  {
    const Read read = readAll("a\r\n\"" + std::string(kCount, 'x'));
    EXPECT_EQ(1u, read.rows.size());
    // That the quote never closes shows only at the end of the text, yet the error names the line
    // where it opened.
    EXPECT_EQ("line 2" + std::string(kNoClosingQuote), read.error);
  }
  {
    // A header whose first field never ends: the separator is sought once.
    const Read read = readAll("\"" + std::string(kCount, 'x') + "\"" + std::string(kCount, 'y'));
    // Neither ',' nor ';' occurs in the line, so the separator falls back to ','. The first y,
    // right behind the closing quote, is what makes next() fail.
    EXPECT_EQ(',', read.separator);
    EXPECT_EQ("line 1" + afterQuote(1), read.error);
  }
}

}  // namespace
}  // namespace plaxit
