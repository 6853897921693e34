/*
 * Tries to create the file first and only then opens an existing one; the path that the destructor
 * removes is set on creation alone, so a file that was there before is not deleted.
 */
#include "cli/OutputFile.h"

#include "core/files/FileSystem.h"

namespace kestrova {

OutputFile::MadeFile::~MadeFile() {
    if (!path.empty()) RemoveFileQuietly(path);
}

bool OutputFile::Take(const std::string& path, bool replace) {
    if (m_file.Open(path, CMyFile::Mode::CreateNew)) {
        m_made.path = path;
        return true;
    }
    m_replaces = replace && PathExists(path) && OpenForReplacing(path, m_file);
    return m_replaces;
}

void OutputFile::Write(const RawTexture& texture) {
    WriteData(texture.buffer.get(), texture.HasBuffer() ? texture.count : 0);
}

void OutputFile::Write(const std::vector<std::uint8_t>& bytes) { WriteData(bytes.data(), bytes.size()); }

void OutputFile::WriteData(const void* data, std::size_t count) {
    EmptyFile(m_file);
    m_file.Write(data, count);
    m_file.Close();
    m_written = true;
    // Cleared last: if a step above throws, a file made by Take is still removed.
    m_made.path.clear();
}

}  // namespace kestrova
