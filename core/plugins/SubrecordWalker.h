#pragma once
// The subrecords of a plugin record's data, one after the other: a 4-character
// tag, a 16-bit size and the data; a subrecord of more than 65535 bytes comes
// after one tagged "XXXX" whose 4 bytes hold its size. Each subrecord must lie
// wholly inside the record's data; the first one that does not stops the walk,
// and Problem() tells where and how.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

struct SubrecordView {
    std::string tag;
    const std::uint8_t* data = nullptr;  // into the record's data
    std::size_t size = 0;
};

class SubrecordWalker {
public:
    // The data must outlive the walker and the views it gives.
    explicit SubrecordWalker(const std::vector<std::uint8_t>& recordData) : m_data(recordData) {}

    // The next subrecord; nullopt at the end of the data, and when the data
    // breaks the layout (then Failed()). An "XXXX" subrecord is never given:
    // it only sets the size of the one after it.
    std::optional<SubrecordView> Next();

    bool Failed() const { return !m_problem.empty(); }
    const std::string& Problem() const { return m_problem; }

private:
    std::optional<SubrecordView> Fail(const std::string& what);

    const std::vector<std::uint8_t>& m_data;
    std::size_t m_next = 0;
    std::string m_problem;
};

}  // namespace kestrova
