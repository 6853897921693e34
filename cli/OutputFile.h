#pragma once
// The file the converter writes the face's texture into, and the FaceGen file
// that a save's face is exported to. It is taken before
// the save game is touched, so that a name that cannot be written stops the run
// with nothing changed, and written only once the conversion goes on past the
// backup, so that a run that stops leaves no texture behind: a file made for it
// is removed again, and a file already there is left as it was.

#include <cstdint>
#include <string>
#include <vector>

#include "core/facegen/FaceTypes.h"
#include "core/files/MyFile.h"

namespace kestrova {

// The refusal of a file already there when --replace was not given.
constexpr char kOutputExists[] = "This file exists already; --replace replaces it.";

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Makes the file at path, or with replace holds the one already there for
    // rewriting; false when neither can be done.
    bool Take(const std::string& path, bool replace);
    bool IsTaken() const { return m_file.IsOpen(); }
    // Whether the file taken was there before.
    bool Replaces() const { return m_replaces; }
    // Replaces the file's contents by the texture and closes it; throws FileError.
    void Write(const RawTexture& texture);
    // The same with any bytes.
    void Write(const std::vector<std::uint8_t>& bytes);
    bool IsWritten() const { return m_written; }

private:
    void WriteData(const void* data, std::size_t count);

    // Removes the file made by Take unless it was written whole. Declared
    // before the file, so that the file is closed first.
    struct MadeFile {
        MadeFile() = default;
        MadeFile(const MadeFile&) = delete;
        MadeFile& operator=(const MadeFile&) = delete;
        ~MadeFile();
        std::string path;  // empty: none made, or the texture is in it
    };

    MadeFile m_made;
    CMyFile m_file;
    bool m_written = false;
    bool m_replaces = false;
};

}  // namespace kestrova
