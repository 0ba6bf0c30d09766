#include "engine/resources/csv_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Every cell of the table, header first, through the public reads.
Rows Cells(const CsvTable& table) {
  // The header is entry 0, so data row r ends up at index r + 1 and a table without data rows
  // still compares as one row.
  Rows rows = {table.header()};
  for (size_t r = 0; r < table.rowCount(); ++r) {
    std::vector<std::string> row;
    // Looking cells up by name gives a full dump because Parse refuses a header that repeats a
    // name; with duplicates, two columns could not be told apart here.
    for (const auto& column : table.header()) row.emplace_back(table.Text(r, column));
    rows.push_back(std::move(row));
  }
  return rows;
}

// The name becomes part of the generated test's name, so it must be unique in the suite and hold
// only letters, digits or underscores.
struct ParseCase {
  const char* name;
  std::string text;
  Rows expected;
};

class CsvParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CsvParse, ReadsCellsAsWritten) {
  std::string error;
  auto table = CsvTable::Parse(GetParam().text, "t.csv", &error);
  // A fatal check, because the next line dereferences the table, which is empty after a failed
  // parse.
  ASSERT_TRUE(table) << error;
  EXPECT_EQ(Cells(*table), GetParam().expected);
}

// Escapes in the expected values are easy to misread: the CSV cell "say ""hi""" loses its outer
// quotes and each doubled quote becomes one, giving say "hi". In the Bom case the hex escape ends
// before the i of id because i is not a hex digit; a header starting with a to f would be
// swallowed by the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvParse,
    ::testing::Values(
        ParseCase{
            "Plain", "id,name\n1,Rover\n2,Kite\n", {{"id", "name"}, {"1", "Rover"}, {"2", "Kite"}}},
        ParseCase{"NoFinalLineBreak", "id,name\n1,Rover", {{"id", "name"}, {"1", "Rover"}}},
        ParseCase{"Crlf",
                  "id,name\r\n1,Rover\r\n2,Kite\r\n",
                  {{"id", "name"}, {"1", "Rover"}, {"2", "Kite"}}},
        ParseCase{"MixedLineEnds", "a,b\r\n1,2\n3,4\r\n", {{"a", "b"}, {"1", "2"}, {"3", "4"}}},
        ParseCase{"Bom", "\xEF\xBB\xBFid,name\n1,x\n", {{"id", "name"}, {"1", "x"}}},
        ParseCase{"EmptyCells",
                  "a,b,c\n,,\n1,,3\n,2,\n",
                  {{"a", "b", "c"}, {"", "", ""}, {"1", "", "3"}, {"", "2", ""}}},
        ParseCase{"QuotedCommaAndQuotes",
                  "a,b\n\"x, y\",\"say \"\"hi\"\"\"\n",
                  {{"a", "b"}, {"x, y", "say \"hi\""}}},
        ParseCase{"QuotedLineBreaks",
                  "a,b\n\"line1\nline2\",z\n\"cr\r\nlf\",w\r\n",
                  {{"a", "b"}, {"line1\nline2", "z"}, {"cr\r\nlf", "w"}}},
        ParseCase{
            "QuotedEmptyAndSpaces", "a,b\n\"\",\"  padded  \"\n", {{"a", "b"}, {"", "  padded  "}}},
        ParseCase{"UnquotedSpacesKept", "a,b\n  x , y\n", {{"a", "b"}, {"  x ", " y"}}},
        ParseCase{"BlankLinesSkipped", "a\n\n1\n\n\n2\n\n", {{"a"}, {"1"}, {"2"}}},
        ParseCase{"Utf8", "name\nüñí 車\n", {{"name"}, {"üñí 車"}}},
        ParseCase{"HeaderOnly", "id,name\n", {{"id", "name"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvTable, RowsKeepFileOrderAndKnowTheirLines) {
  std::string error;
  auto table = CsvTable::Parse("id,note\n3,a\n1,\"two\nlines\"\n\n2,c\n", "order.csv", &error);
  ASSERT_TRUE(table) << error;
  ASSERT_EQ(table->rowCount(), 3u);
  int ids[3];
  // The fatal check also keeps the comparisons below from reading an element of ids that was never
  // filled.
  for (size_t r = 0; r < 3; ++r) ASSERT_TRUE(table->Int(r, "id", ids[r], &error)) << error;
  EXPECT_EQ(ids[0], 3);
  EXPECT_EQ(ids[1], 1);
  EXPECT_EQ(ids[2], 2);
  EXPECT_EQ(table->LineOfRow(0), 2u);
  EXPECT_EQ(table->LineOfRow(1), 3u);
  EXPECT_EQ(table->LineOfRow(2), 6u);  // after a two-line cell and a blank line
  EXPECT_TRUE(table->HasColumn("note"));
  // Column names are matched with their case.
  EXPECT_FALSE(table->HasColumn("Note"));
}

TEST(CsvTable, TypedReadsTakeWholeNumbers) {
  std::string error;
  // The cell " +3 " shows that typed reads accept surrounding spaces and a plus sign, although
  // Text hands such spaces back unchanged. 2147483647 is the largest 32-bit int, so it marks the
  // upper edge that must still be read.
  auto table = CsvTable::Parse("i,f\n42,1.5\n-7,-0.25\n +3 ,1e3\n2147483647,.5\n", "n.csv", &error);
  ASSERT_TRUE(table) << error;
  const int ints[] = {42, -7, 3, 2147483647};
  // These values all have exact binary forms, which is why the floats can be compared with
  // EXPECT_EQ.
  const float floats[] = {1.5f, -0.25f, 1000.f, 0.5f};
  for (size_t r = 0; r < 4; ++r) {
    int i = 0;
    float f = 0;
    EXPECT_TRUE(table->Int(r, "i", i, &error)) << error;
    EXPECT_TRUE(table->Float(r, "f", f, &error)) << error;
    EXPECT_EQ(i, ints[r]);
    EXPECT_EQ(f, floats[r]);
  }
  float whole = 0;
  EXPECT_TRUE(table->Float(0, "i", whole, &error));  // an integer cell is a number too
  EXPECT_EQ(whole, 42.f);
}

TEST(CsvTable, BadCellsNameFileRowAndColumn) {
  std::string error;
  // No cell spans lines and no line is blank, so data row r sits on line r + 2: index 1, the row
  // with abc, is reported as row 3. The last row is short on purpose, with 2 cells under 4
  // headers.
  auto table = CsvTable::Parse(
      "id,rank,speed,model\n"
      "1,3,2.5,Car01\n"
      "2,abc,x,Car02\n"
      "3,1.5,,Car03\n"
      "4,99999999999,inf,Car04\n"
      "5,2\n",
      "table_car_Sheet.csv", &error);
  ASSERT_TRUE(table) << error;
  struct Case {
    size_t row;
    const char* column;
    bool asFloat;
    const char* message;
  };
  // An index past the end has no line in the file, so that message gives the index itself as "data
  // row 9" instead of a line number.
  const Case cases[] = {
      {1, "rank", false, "table_car_Sheet.csv row 3, column 'rank': 'abc' is not an integer"},
      {1, "speed", true, "table_car_Sheet.csv row 3, column 'speed': 'x' is not a number"},
      {2, "rank", false, "table_car_Sheet.csv row 4, column 'rank': '1.5' is not an integer"},
      {2, "speed", true, "table_car_Sheet.csv row 4, column 'speed': '' is not a number"},
      {3, "rank", false,
       "table_car_Sheet.csv row 5, column 'rank': '99999999999' is too large for an integer"},
      {3, "speed", true, "table_car_Sheet.csv row 5, column 'speed': 'inf' is not a number"},
      {4, "speed", true,
       "table_car_Sheet.csv row 6, column 'speed': the row has 2 cells, the header 4"},
      {0, "price", false, "table_car_Sheet.csv row 2, column 'price': there is no such column"},
      {9, "rank", false,
       "table_car_Sheet.csv data row 9, column 'rank': the table has only 5 data rows"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // The starting value -5 occurs nowhere in the table, so a failed read that wrote a result,
    // even a zero, would be noticed.
    int i = -5;
    float f = -5;
    std::string message;
    bool ok = c.asFloat ? table->Float(c.row, c.column, f, &message)
                        : table->Int(c.row, c.column, i, &message);
    EXPECT_FALSE(ok);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(i, -5);  // a failed read leaves the target alone
    EXPECT_EQ(f, -5);
  }
  // The short row's cells that are there still read; the missing ones read as empty text.
  int rank = 0;
  EXPECT_TRUE(table->Int(4, "rank", rank, &error));
  EXPECT_EQ(rank, 2);
  EXPECT_EQ(table->Text(4, "model"), "");
  EXPECT_EQ(table->Text(0, "nope"), "");
}

TEST(CsvTable, TextThatIsNotCsvFailsWithItsLine) {
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"a,b\n1,\"open\n2,3\n", "bad.csv row 2: a quoted cell is never closed"},
      {"a,b\n1,2\n\"x\"y,3\n", "bad.csv row 3: text after the closing quote of cell 1"},
      {"", "bad.csv: no header row"},
      {"\n\r\n", "bad.csv: no header row"},
      {"id,name,id\n1,2,3\n", "bad.csv row 1: column 'id' appears twice"},
      {"id\n" + [] {
             std::string rows;
             for (size_t r = 0; r <= CsvTable::kMaxRows; ++r) rows += "1\n";
             return rows;
           }(),
       "bad.csv row 10002: more than 10000 data rows"},
      {std::string(2 * CsvTable::kMaxColumns, ','), "bad.csv row 1: more than 1000 columns"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(CsvTable::Parse(c.text, "bad.csv", &error)) << c.text;
    EXPECT_EQ(error, c.message);
  }
}

TEST(CsvTable, LoadFileNamesTheFileInItsMessages) {
  std::string dir = (std::filesystem::temp_directory_path() / "rovanta-csv-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so dir must be a writable string and holds the
  // real folder name only after this call.
  ASSERT_TRUE(mkdtemp(dir.data()));
  const std::filesystem::path file = std::filesystem::path(dir) / "table_price_Sheet.csv";
  // The temporary stream is closed at the end of this statement, so the text is on disk before
  // LoadFile opens it. Binary mode keeps the line ends exactly as written.
  std::ofstream(file, std::ios::binary) << "id,price\r\n1,500\r\n2,lots\r\n";

  std::string error;
  auto table = CsvTable::LoadFile(file, &error);
  ASSERT_TRUE(table) << error;
  EXPECT_EQ(table->fileName(), "table_price_Sheet.csv");
  int price = 0;
  EXPECT_TRUE(table->Int(0, "price", price, &error));
  EXPECT_EQ(price, 500);
  EXPECT_FALSE(table->Int(1, "price", price, &error));
  EXPECT_EQ(error, "table_price_Sheet.csv row 3, column 'price': 'lots' is not an integer");

  EXPECT_FALSE(CsvTable::LoadFile(std::filesystem::path(dir) / "missing.csv", &error));
  EXPECT_NE(error.find("missing.csv: cannot be read"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
