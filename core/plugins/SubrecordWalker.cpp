#include "core/plugins/SubrecordWalker.h"

#include "core/plugins/PluginFormat.h"

namespace kestrova {

namespace {

const char kLongSizeTag[] = "XXXX";
constexpr std::size_t kLongSizeFieldSize = 4;

std::uint32_t LittleEndian(const std::uint8_t* bytes, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = count; i-- > 0;) value = value << 8 | bytes[i];
    return value;
}

}  // namespace

std::optional<SubrecordView> SubrecordWalker::Fail(const std::string& what) {
    if (m_problem.empty()) m_problem = "at byte " + std::to_string(m_next) + " of its data: " + what;
    return std::nullopt;
}

std::optional<SubrecordView> SubrecordWalker::Next() {
    if (Failed() || m_next == m_data.size()) return std::nullopt;
    std::optional<std::uint32_t> longSize;
    for (;;) {
        if (m_data.size() - m_next < kSubrecordHeaderSize) {
            return Fail("a subrecord's header is cut short by the end of the data");
        }
        const std::uint8_t* header = m_data.data() + m_next;
        SubrecordView view;
        view.tag.assign(reinterpret_cast<const char*>(header), 4);
        view.size = longSize ? *longSize : LittleEndian(header + 4, 2);
        if (view.size > m_data.size() - m_next - kSubrecordHeaderSize) {
            return Fail("subrecord " + view.tag + " claims " + std::to_string(view.size) +
                        " bytes, more than the record's data holds after it");
        }
        view.data = header + kSubrecordHeaderSize;
        if (view.tag == kLongSizeTag) {
            if (longSize) return Fail("an XXXX subrecord follows another");
            if (view.size != kLongSizeFieldSize) {
                return Fail("an XXXX subrecord holds " + std::to_string(view.size) + " bytes, not 4");
            }
            longSize = LittleEndian(view.data, kLongSizeFieldSize);
            m_next += kSubrecordHeaderSize + view.size;
            if (m_next == m_data.size()) return Fail("an XXXX subrecord ends the data");
            continue;
        }
        m_next += kSubrecordHeaderSize + view.size;
        return view;
    }
}

}  // namespace kestrova
