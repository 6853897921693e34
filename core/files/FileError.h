#pragma once
// A read, write, seek, close or status change that failed on a file that did open.

#include <stdexcept>
#include <string>

namespace kestrova {

class FileError : public std::runtime_error {
public:
    FileError(std::string path, std::string reason)
        : std::runtime_error(path + ": " + reason), m_path(std::move(path)), m_reason(std::move(reason)) {}

    const std::string& Path() const { return m_path; }
    const std::string& Reason() const { return m_reason; }

private:
    std::string m_path;
    std::string m_reason;
};

}  // namespace kestrova
