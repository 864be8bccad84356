#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace devbackend {

// A CSV file read whole: the header record and the data records after it.
struct CsvTable {
    struct Row {
        int number = 0; // as a spreadsheet shows it: the header is row 1
        std::vector<std::string> cells; // may be shorter than the headers
    };
    std::vector<std::string> headers; // trimmed
    std::vector<Row> rows;
};

// Why a file could not be read, in words for the person who uploaded it.
struct CsvError {
    std::string message;
};

// Reads an uploaded file as CSV: commas, RFC 4180 quoting (commas, doubled quotes and line breaks
// inside quotes), CRLF or LF, UTF-8 with or without a byte-order mark. Trailing blank lines are
// dropped and short records are kept short. Excel workbooks (by name or by their ZIP or OLE
// signature), bytes that are not UTF-8, an empty file, an unterminated quote and more than maxRows
// records after the header are errors.
std::variant<CsvTable, CsvError> readCsv(const std::string &fileName, const std::string &bytes, std::size_t maxRows);

} // namespace devbackend
