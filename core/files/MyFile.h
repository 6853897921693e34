#pragma once
// The program's file class: a plain file opened without sharing.
//
// Every open is exclusive: on Windows with share mode 0, elsewhere with an
// exclusive advisory lock taken at open. Only regular files open. Opening
// reports failure by its result; once a file is open, a failed read, write,
// seek or close and a short write throw FileError. The destructor closes an
// open file and never throws.

#include <cstddef>
#include <cstdint>
#include <string>

namespace kestrova {

// What stands at a path that the file class refuses as no file.
enum class SpecialFile {
    None,  // a regular file, nothing at all, or it cannot be told
    Folder,
    NamedPipe,  // a FIFO; on Windows a named pipe
    Device,     // a character or block device; on Windows NUL, CON, COM1 and the like
    Socket,
};

// Told by the path alone, following symbolic links; opens nothing, so that a
// FIFO or a pipe's server waits for nobody.
SpecialFile SpecialFileAt(const std::string& path);

class CMyFile {
public:
    enum class Mode {
        Read,         // an existing file, for reading
        ReadWrite,    // an existing file, for reading and writing
        CreateWrite,  // created, or emptied when it exists, for writing
        CreateNew,    // created for writing; fails when the name is taken
    };
    enum class SeekFrom { Begin, Current };

    CMyFile() = default;
    ~CMyFile();
    CMyFile(const CMyFile&) = delete;
    CMyFile& operator=(const CMyFile&) = delete;

    // False when the file cannot be opened in that mode (missing, a folder,
    // read-only for ReadWrite, held by another opener, a bad path) and when it
    // is no regular file (a FIFO, a device, a socket). Never waits: such a
    // file is refused before anything waits on it.
    bool Open(const std::string& path, Mode mode);

    // Reads up to count bytes; returns how many were read (fewer only at the end).
    std::size_t Read(void* buffer, std::size_t count);
    // Writes all count bytes; a short write throws FileError (a full disk).
    void Write(const void* buffer, std::size_t count);
    // Returns the new position; a position before the start throws FileError.
    std::uint64_t Seek(std::int64_t offset, SeekFrom from);
    std::uint64_t GetPosition() const;
    std::uint64_t GetLength() const;
    // Closing a file that is not open does nothing.
    void Close();

    bool IsOpen() const { return m_handle != kNoHandle; }
    const std::string& GetFilePath() const { return m_path; }
    // The system's handle (a file descriptor, or a HANDLE on Windows).
    std::intptr_t NativeHandle() const { return m_handle; }

private:
    static constexpr std::intptr_t kNoHandle = -1;
    [[noreturn]] void Fail(const char* what) const;

    std::intptr_t m_handle = kNoHandle;
    std::string m_path;
};

}  // namespace kestrova
