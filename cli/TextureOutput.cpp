#include "cli/TextureOutput.h"

#include "core/files/FileSystem.h"

namespace kestrova {

TextureOutput::MadeFile::~MadeFile() {
    if (!path.empty()) RemoveFileQuietly(path);
}

bool TextureOutput::Take(const std::string& path, bool replace) {
    if (m_file.Open(path, CMyFile::Mode::CreateNew)) {
        m_made.path = path;
        return true;
    }
    m_replaces = replace && PathExists(path) && OpenForReplacing(path, m_file);
    return m_replaces;
}

void TextureOutput::Write(const RawTexture& texture) {
    WriteData(texture.buffer.get(), texture.HasBuffer() ? texture.count : 0);
}

void TextureOutput::Write(const std::vector<std::uint8_t>& bytes) { WriteData(bytes.data(), bytes.size()); }

void TextureOutput::WriteData(const void* data, std::size_t count) {
    EmptyFile(m_file);
    m_file.Write(data, count);
    m_file.Close();
    m_written = true;
    m_made.path.clear();
}

}  // namespace kestrova
