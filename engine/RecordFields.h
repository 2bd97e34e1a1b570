#pragma once

#include "ExactSum.h"

#include <string>
#include <string_view>
#include <vector>

// Where the fields of one data record go, key by key in a fixed order: a
// JSON object's members, or a CSV line's fields (which take the values only).
// Texts are UTF-8.
class RecordFields {
public:
    virtual ~RecordFields() = default;

    virtual void text(std::string_view key, std::string_view utf8) = 0;
    virtual void none(std::string_view key) = 0;
    virtual void number(std::string_view key, const ExactSum& value) = 0;
    virtual void number(std::string_view key, double value) = 0;
    // A number given as its digits ("-1250").
    virtual void digits(std::string_view key, std::string_view digits) = 0;
    virtual void boolean(std::string_view key, bool value) = 0;
    virtual void texts(std::string_view key, const std::vector<std::string>& utf8) = 0;
};
