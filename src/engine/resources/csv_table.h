#pragma once
// A design table read from CSV (RFC 4180): the header row names the columns, data rows keep the
// file's order, and typed reads report a bad cell by file, row and column.
//
// Rows are addressed 0-based (0 = the first data row). Messages name the row by its line in the
// file, where line 1 is the header, so "row 4" is what a spreadsheet or an editor shows.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CsvTable {
 public:
  // Limits on a table file; beyond them loading fails with a message naming the limit.
  static constexpr size_t kMaxBytes = 4u << 20;
  static constexpr size_t kMaxRows = 10000;
  static constexpr size_t kMaxColumns = 1000;

  // fileName is the name messages use (LoadFile uses the file's name without its folder).
  // Both fail only on text that is not CSV (an unclosed quote, text after a closing quote, no
  // header, a column name given twice) or beyond the limits above; LoadFile also on a file that
  // is not a regular file.
  static std::optional<CsvTable> LoadFile(const std::filesystem::path& path, std::string* error);
  static std::optional<CsvTable> Parse(std::string_view text, std::string fileName,
                                       std::string* error);

  const std::string& fileName() const { return fileName_; }
  const std::vector<std::string>& header() const { return header_; }
  size_t rowCount() const { return rows_.size(); }

  bool HasColumn(std::string_view column) const;
  // The raw cell; empty (and a log line) for an unknown column or a cell the row does not have.
  std::string_view Text(size_t row, std::string_view column) const;
  // Whole-cell numbers (spaces around them allowed). False with the reason in *error for an
  // unknown column, a missing or empty cell, or a cell that is not a number of that kind.
  bool Int(size_t row, std::string_view column, int& out, std::string* error) const;
  bool Float(size_t row, std::string_view column, float& out, std::string* error) const;

  // The line in the file where data row `row` starts (1 = the header).
  size_t LineOfRow(size_t row) const { return row < rowLines_.size() ? rowLines_[row] : 0; }

 private:
  // Finds the cell or explains why there is none.
  const std::string* Cell(size_t row, std::string_view column, std::string& why) const;
  std::string Where(size_t row, std::string_view column) const;

  std::string fileName_;
  std::vector<std::string> header_;
  std::vector<std::vector<std::string>> rows_;
  std::vector<size_t> rowLines_;
};

}  // namespace engine
