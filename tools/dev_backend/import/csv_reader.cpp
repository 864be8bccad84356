/*
 * Turns the bytes of an upload into a header and numbered rows, or into a message for the person
 * who sent it. readCsv first rules out workbooks and text that is not UTF-8, then walks the text
 * once, one character at a time, with a flag for being inside quotes. Finished cells gather into a
 * record and finished records into a list, from which trailing blanks are dropped before the table
 * is built.
 */
#include "dev_backend/import/csv_reader.h"

#include "dev_backend/catalogue/catalog_store.h"

namespace devbackend {

namespace {

// The suffix must be given in lower case, since just the text is lowered. The size test keeps the
// subtraction from wrapping.
bool endsWithIgnoringCase(const std::string &text, const std::string &suffix)
{
    return text.size() >= suffix.size() && toLowerAscii(text.substr(text.size() - suffix.size())) == suffix;
}

bool isWorkbook(const std::string &fileName, const std::string &bytes)
{
    static const std::string zip("PK\x03\x04", 4);
    static const std::string ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    return endsWithIgnoringCase(fileName, ".xlsx") || endsWithIgnoringCase(fileName, ".xls")
        || bytes.compare(0, zip.size(), zip) == 0 || bytes.compare(0, ole.size(), ole) == 0;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isUtf8(const std::string &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        int length = 0;
        // The range for the second byte alone; later bytes use 80 to BF.
        unsigned char low = 0x80, high = 0xBF;
        if (c < 0x80)
            length = 1;
        else if (c >= 0xC2 && c <= 0xDF)
            length = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            // E0 below A0 would be an overlong form, and ED above 9F a surrogate. F0 and F4 get
            // like limits below, F4 8F being the start of the last valid code points.
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // A sequence cut off by the end of the file is refused before its missing bytes are read.
        if (i + length > n)
            return false;
        for (int k = 1; k < length; ++k) {
            const unsigned char next = p[i + k];
            const unsigned char min = k == 1 ? low : 0x80;
            const unsigned char max = k == 1 ? high : 0xBF;
            if (next < min || next > max)
                return false;
        }
        i += length;
    }
    return true;
}

std::string tooManyRows(std::size_t maxRows)
{
    const std::string most = std::to_string(maxRows);
    return "The file has more than " + most + " rows. Split it into files of at most " + most
        + " rows and import them one by one.";
}

bool isBlank(const std::vector<std::string> &record)
{
    for (const std::string &cell : record) {
        if (!trimSpaces(cell).empty())
            return false;
    }
    return true;
}

} // namespace

std::variant<CsvTable, CsvError> readCsv(const std::string &fileName, const std::string &bytes, std::size_t maxRows)
{
    // Tested before UTF-8, so a workbook gets the advice that fits it.
    if (isWorkbook(fileName, bytes))
        return CsvError{"This looks like an Excel workbook. The development back-end reads CSV only: save the sheet "
                        "as CSV (UTF-8) and upload that."};
    if (!isUtf8(bytes))
        return CsvError{"The file is not UTF-8 text. Save it as CSV (UTF-8) and upload it again."};
    // The mark would otherwise become part of the first header's name.
    std::string text = bytes;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);

    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string cell;
    bool quoted = false;
    bool cellStarted = false; // the record has a cell in progress (even an empty one)
    int quoteRecord = 0;      // where an open quote began, as a spreadsheet row
    const auto endCell = [&] {
        record.push_back(std::move(cell));
        cell.clear();
    };
    const auto endRecord = [&] {
        endCell();
        records.push_back(std::move(record));
        record.clear();
        cellStarted = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A line break inside a cell is kept as one "\n", however the file ends its lines.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                continue;
            if (c != '"') {
                cell += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                // A doubled quote stands for one: "a ""b""" reads as a "b".
                cell += '"';
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        // A quote opens a quoted cell just at its start, so 5" pipe keeps its quote as text.
        if (c == '"' && cell.empty()) {
            quoted = true;
            cellStarted = true;
            // Counts records, not lines: after two finished records the quote is in row 3, even if
            // a cell held line breaks.
            quoteRecord = int(records.size()) + 1;
        } else if (c == ',') {
            endCell();
            // A comma promises another cell, so "a," at the end of the file still gives two.
            cellStarted = true;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            endRecord();
            // Stopped early: trailing blank lines alone would not have made it fit.
            if (records.size() > maxRows + 1 && !isBlank(records.back()))
                return CsvError{tooManyRows(maxRows)};
        } else {
            cell += c;
            cellStarted = true;
        }
    }
    if (quoted)
        return CsvError{"Row " + std::to_string(quoteRecord) + " opens a quote that is never closed."};
    // Files the last record when the file has no final line break; after one there is nothing left
    // to file.
    if (cellStarted || !record.empty())
        endRecord();
    while (!records.empty() && isBlank(records.back()))
        records.pop_back();
    if (records.empty())
        return CsvError{"The file is empty."};
    // Still needed after the loop, for a last record that had no line break to trigger the check
    // there.
    if (records.size() > maxRows + 1)
        return CsvError{tooManyRows(maxRows)};

    CsvTable table;
    for (const std::string &header : records.front())
        table.headers.push_back(trimSpaces(header));
    // Index 1 becomes row 2, the header being row 1. Blank records between others stay, so the
    // numbers keep matching the sheet.
    for (std::size_t r = 1; r < records.size(); ++r)
        table.rows.push_back({int(r) + 1, std::move(records[r])});
    return table;
}

} // namespace devbackend
