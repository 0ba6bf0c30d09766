/*
 * Splits CSV text into a header and rows of string cells, then finds cells by row index and column
 * name and converts them when asked. LoadFile reads the file and hands its text to Parse, which
 * returns a whole table or fails at the first error. Text, Int and Float fetch through Cell, and
 * messages turn a row index into a file line through rowLines_. Rows may be shorter than the
 * header; that shows only when a missing cell is read.
 */
#include "engine/resources/csv_table.h"

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/resources/text_file.h"

namespace engine {
namespace {

// Strips only spaces and tabs, so a line break kept from a quoted cell still makes a number read
// fail.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Returns false every time, so a failing read can report and return in one statement. A null error
// drops the text.
bool SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

}  // namespace

std::optional<CsvTable> CsvTable::LoadFile(const std::filesystem::path& path, std::string* error) {
  std::optional<std::string> text = ReadTextFile(path, kMaxBytes, error);
  if (!text) return std::nullopt;
  return Parse(*text, path.filename().string(), error);
}

std::optional<CsvTable> CsvTable::Parse(std::string_view text, std::string fileName,
                                        std::string* error) {
  CsvTable table;
  table.fileName_ = std::move(fileName);
  // Left in place, the UTF-8 byte order mark would become part of the first column's name, and
  // lookups of that column would fail.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  // One pass over the text, record by record. A record ends at CRLF, LF or CR outside quotes;
  // a completely empty line is no record (so a final line break, or several, is fine).
  std::vector<std::vector<std::string>> records;
  std::vector<size_t> recordLines;
  size_t line = 1;
  size_t i = 0;
  const size_t n = text.size();
  auto atLineEnd = [&](size_t at) { return at < n && (text[at] == '\n' || text[at] == '\r'); };
  // Steps over one line break and counts it once, CRLF included. The caller must already be at a
  // break, since text[at] is read unchecked.
  auto skipLineEnd = [&](size_t& at) {
    if (text[at] == '\r' && at + 1 < n && text[at + 1] == '\n') ++at;
    ++at;
    ++line;
  };
  while (i < n) {
    // Only a line with no characters is skipped: ",," is still a record of three empty cells.
    if (atLineEnd(i)) {
      skipLineEnd(i);
      continue;
    }
    // A quoted cell can move line on, so the record's first line is kept here for messages and
    // rowLines_.
    size_t startLine = line;
    std::vector<std::string> record;
    while (true) {
      std::string cell;
      // A quote opens a quoted cell only as its first character; in a"b it is ordinary text.
      if (i < n && text[i] == '"') {
        size_t quoteLine = line;
        ++i;
        while (true) {
          if (i >= n) {
            SetError(error, fmt::format("{} row {}: a quoted cell is never closed", table.fileName_,
                                        quoteLine));
            return std::nullopt;
          }
          char c = text[i];
          if (c == '"') {
            // A doubled quote stands for one, and both are stepped over so the second does not
            // close the cell: "a""b" reads as a"b.
            if (i + 1 < n && text[i + 1] == '"') {
              cell += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          if (c == '\r' || c == '\n') {
            // Line breaks inside quotes belong to the cell, as they were written.
            size_t from = i;
            skipLineEnd(i);
            cell.append(text.substr(from, i - from));
            continue;
          }
          cell += c;
          ++i;
        }
        // Only a comma, a line break or the end of the text may follow the closing quote; even a
        // space fails.
        if (i < n && text[i] != ',' && !atLineEnd(i)) {
          SetError(error, fmt::format("{} row {}: text after the closing quote of cell {}",
                                      table.fileName_, line, record.size() + 1));
          return std::nullopt;
        }
      } else {
        size_t from = i;
        while (i < n && text[i] != ',' && !atLineEnd(i)) ++i;
        cell.assign(text.substr(from, i - from));
      }
      record.push_back(std::move(cell));
      if (record.size() > kMaxColumns) {
        SetError(error, fmt::format("{} row {}: more than {} columns", table.fileName_, startLine,
                                    kMaxColumns));
        return std::nullopt;
      }
      if (i < n && text[i] == ',') {
        // A comma promises another cell, even at the end of the text: "a," gives two cells, the
        // second empty.
        ++i;
        continue;
      }
      break;  // end of line or of text
    }
    if (i < n) skipLineEnd(i);
    records.push_back(std::move(record));
    recordLines.push_back(startLine);
    // The extra one is the header, so record 10002 is the first to fail.
    if (records.size() > kMaxRows + 1) {
      SetError(error, fmt::format("{} row {}: more than {} data rows", table.fileName_, startLine,
                                  kMaxRows));
      return std::nullopt;
    }
  }

  if (records.empty()) {
    SetError(error, fmt::format("{}: no header row", table.fileName_));
    return std::nullopt;
  }
  table.header_ = std::move(records.front());
  for (size_t a = 0; a < table.header_.size(); ++a) {
    // Unnamed columns may repeat; only real names must be unique, because Cell stops at the first
    // match.
    if (table.header_[a].empty()) continue;
    for (size_t b = a + 1; b < table.header_.size(); ++b) {
      if (table.header_[a] == table.header_[b]) {
        SetError(error, fmt::format("{} row 1: column '{}' appears twice", table.fileName_,
                                    table.header_[a]));
        return std::nullopt;
      }
    }
  }
  table.rows_.assign(std::make_move_iterator(records.begin() + 1),
                     std::make_move_iterator(records.end()));
  // Drops the header's line just as rows_ drops its record, so one index fits both vectors.
  table.rowLines_.assign(recordLines.begin() + 1, recordLines.end());
  return table;
}

bool CsvTable::HasColumn(std::string_view column) const {
  for (const auto& name : header_) {
    if (name == column) return true;
  }
  return false;
}

std::string CsvTable::Where(size_t row, std::string_view column) const {
  if (row < rowLines_.size())
    return fmt::format("{} row {}, column '{}'", fileName_, rowLines_[row], column);
  // A row past the end has no file line, so the message gives its 0-based index instead.
  return fmt::format("{} data row {}, column '{}'", fileName_, row, column);
}

const std::string* CsvTable::Cell(size_t row, std::string_view column, std::string& why) const {
  size_t index = header_.size();
  for (size_t c = 0; c < header_.size(); ++c) {
    if (header_[c] == column) {
      index = c;
      break;
    }
  }
  if (index == header_.size()) {
    why = fmt::format("{}: there is no such column", Where(row, column));
    return nullptr;
  }
  if (row >= rows_.size()) {
    why = fmt::format("{}: the table has only {} data rows", Where(row, column), rows_.size());
    return nullptr;
  }
  const auto& cells = rows_[row];
  // Parse accepts rows of any length up to the column limit, so the index found in the header must
  // be checked against this row too.
  if (index >= cells.size()) {
    why = fmt::format("{}: the row has {} cells, the header {}", Where(row, column), cells.size(),
                      header_.size());
    return nullptr;
  }
  return &cells[index];
}

std::string_view CsvTable::Text(size_t row, std::string_view column) const {
  std::string why;
  const std::string* cell = Cell(row, column, why);
  if (!cell) {
    LogWarning("{}", why);
    return {};
  }
  // The view points into the table's own string and must not outlive the table.
  return *cell;
}

bool CsvTable::Int(size_t row, std::string_view column, int& out, std::string* error) const {
  std::string why;
  const std::string* cell = Cell(row, column, why);
  if (!cell) return SetError(error, std::move(why));
  std::string_view digits = Trim(*cell);
  // from_chars takes a leading minus but no plus, so "+5" needs its sign removed first.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars stops at the first character it cannot use, so "12a" leaves end short and fails
  // here. "3000000000" is consumed whole but out of range, and passes on to the next check for its
  // own message.
  if (digits.empty() || end != digits.data() + digits.size() ||
      (ec != std::errc() && ec != std::errc::result_out_of_range)) {
    return SetError(error, fmt::format("{}: '{}' is not an integer", Where(row, column), *cell));
  }
  if (ec == std::errc::result_out_of_range) {
    return SetError(error,
                    fmt::format("{}: '{}' is too large for an integer", Where(row, column), *cell));
  }
  // out is written only on success, so a default set by the caller survives a failed read.
  out = value;
  return true;
}

bool CsvTable::Float(size_t row, std::string_view column, float& out, std::string* error) const {
  std::string why;
  const std::string* cell = Cell(row, column, why);
  if (!cell) return SetError(error, std::move(why));
  std::string_view digits = Trim(*cell);
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  float value = 0;
  // The general format takes both fixed and exponent notation, so "1.5e3" reads as 1500.
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                   std::chars_format::general);
  // from_chars takes "inf" and "nan"; a design table never means those.
  bool ok = !digits.empty() && end == digits.data() + digits.size() && ec == std::errc() &&
            std::isfinite(value);
  // Unlike Int, a value out of range, such as "1e99", gets this same message.
  if (!ok) {
    return SetError(error, fmt::format("{}: '{}' is not a number", Where(row, column), *cell));
  }
  out = value;
  return true;
}

}  // namespace engine
