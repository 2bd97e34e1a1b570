/*
 * Splits NDJSON text into lines and each line, a flat object without spaces between tokens, into
 * keys and raw JSON values, which keep their quotes until unquoted() strips them.
 */
#include "NdjsonRecords.h"

Record recordOf(const std::string& line)
{
    Record record;
    std::size_t i = 1;
    // From an opening quote to one past its closing quote; a backslash skips the next character,
    // so \" ends nothing.
    const auto stringEnd = [&line](std::size_t at) {
        for (++at; line[at] != '"'; ++at)
            at += line[at] == '\\' ? 1 : 0;
        return at + 1;
    };
    while (i < line.size() && line[i] == '"') {
        const std::size_t keyEnd = stringEnd(i);
        const std::string key = line.substr(i + 1, keyEnd - i - 2);
        std::size_t valueEnd = keyEnd + 1;
        if (line[valueEnd] == '"') {
            valueEnd = stringEnd(valueEnd);
        } else if (line[valueEnd] == '[') {
            // Strings are stepped over whole: a ] inside one does not end the array.
            while (line[valueEnd] != ']')
                valueEnd = line[valueEnd] == '"' ? stringEnd(valueEnd) : valueEnd + 1;
            ++valueEnd;
        } else {
            valueEnd = line.find_first_of(",}", valueEnd);
        }
        record[key] = line.substr(keyEnd + 1, valueEnd - keyEnd - 1);
        i = valueEnd + 1;
    }
    return record;
}

std::vector<Record> recordsOf(const std::string& ndjson)
{
    std::vector<Record> records;
    std::size_t start = 0;
    while (start < ndjson.size()) {
        const std::size_t end = ndjson.find('\n', start);
        // Without a last newline, end is npos and substr takes the rest.
        records.push_back(recordOf(ndjson.substr(start, end - start)));
        start = end == std::string::npos ? ndjson.size() : end + 1;
    }
    return records;
}

std::string unquoted(const std::string& json)
{
    // Escapes inside the string stay undecoded.
    return json.size() >= 2 && json.front() == '"' ? json.substr(1, json.size() - 2) : json;
}
