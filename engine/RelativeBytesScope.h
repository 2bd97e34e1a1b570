#pragma once

#include <string>
#include <string_view>

// While the walk is inside a subfolder, its name and a closing slash are
// added to the relative path bytes; leaving the scope takes them off again.
class RelativeBytesScope {
public:
    RelativeBytesScope(std::string& path, std::string_view name) : m_path(path), m_length(path.size())
    {
        m_path += name;
        m_path += '/';
    }
    ~RelativeBytesScope() { m_path.resize(m_length); }
    RelativeBytesScope(const RelativeBytesScope&) = delete;
    RelativeBytesScope& operator=(const RelativeBytesScope&) = delete;

private:
    std::string& m_path;
    const std::size_t m_length;
};
