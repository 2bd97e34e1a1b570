#pragma once

#include "ReportRows.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

// The pieces of the CSV and JSON reports: plain numbers and quoted texts.
namespace DataTexts {

// A counted value as digits, "." before decimals, no separators: the sizes
// and counts of a run are whole numbers, written without decimals.
void appendNumber(std::string& out, double value);
// A size summed exactly: every digit.
void appendNumber(std::string& out, const ExactSum& value);

// The words the data formats give for how a run ended ("complete",
// "aborted", "error") and for a debug row's step ("walked", "rolled-up").
std::string_view statusWord(RunEnd end);
std::string_view stepWord(DebugStep step);

// An RFC 4180 field: as it is, or between double quotes (with each quote
// doubled) when it holds a comma, a quote, CR or LF. The bytes are not decoded.
void appendCsvField(std::string& out, std::string_view bytes);

// A JSON string literal of UTF-8 text: quote, backslash and control
// characters escaped, everything else as it is.
void appendJsonString(std::string& out, std::string_view utf8);

// A JSON array of such literals.
void appendJsonStrings(std::string& out, const std::vector<std::string>& utf8);

// Standard base64 with padding (RFC 4648).
void appendBase64(std::string& out, std::string_view bytes);

} // namespace DataTexts
