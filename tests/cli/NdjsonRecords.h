// The records of treeweigh-report --format ndjson, read for the tests.
#pragma once

#include <map>
#include <string>
#include <vector>

// A record as its keys and their JSON texts ("\"./a/\"", "12", "null", "[]").
using Record = std::map<std::string, std::string>;

// One flat JSON object (strings, numbers, booleans, null and arrays of
// strings, as the records hold).
Record recordOf(const std::string& line);
// Every line of a report.
std::vector<Record> recordsOf(const std::string& ndjson);
// A string value without its quotes (escapes left as they are).
std::string unquoted(const std::string& json);
