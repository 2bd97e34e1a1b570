#pragma once

#include <string>
#include <string_view>

// Writes bytes to a descriptor, whole, again after EINTR and short writes.
// The first error is kept and later writes are dropped. Where the bytes go
// to a temporary file beside their target, closing renames it over the
// target, or removes it.
class FileDescriptorOutput {
public:
    // `name` is the target's, as messages give it; `temporary` the file
    // written in its place until close (empty: the target is written).
    FileDescriptorOutput(int fd, std::string name, bool owned, std::string temporary = {});
    ~FileDescriptorOutput();
    FileDescriptorOutput(FileDescriptorOutput&& other) noexcept;
    FileDescriptorOutput(const FileDescriptorOutput&) = delete;
    FileDescriptorOutput& operator=(const FileDescriptorOutput&) = delete;
    FileDescriptorOutput& operator=(FileDescriptorOutput&&) = delete;

    void write(std::string_view bytes);
    // Closes an owned descriptor and puts the file in place when `keep`;
    // returns the first error as a sentence naming the file, or "".
    std::string close(bool keep);
    bool failed() const { return m_error != 0; }

private:
    int m_fd;
    std::string m_name;
    bool m_owned;
    std::string m_temporary;
    int m_error = 0;
};
