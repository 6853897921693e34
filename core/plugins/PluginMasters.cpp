/*
 * Takes the header record as the reader's first entry, loads its data and walks the subrecords,
 * collecting the name in each "MAST" and passing over the others. Any failure gives a reading
 * without masters and with a problem, so a partly read list is not handed on.
 */
#include "core/plugins/PluginMasters.h"

#include <cstring>

#include "core/plugins/PluginReader.h"
#include "core/plugins/SubrecordWalker.h"

namespace kestrova {

namespace {

PluginMastersReading NotReadable(std::string problem) {
    PluginMastersReading reading;
    reading.problem = std::move(problem);
    return reading;
}

}  // namespace

PluginMastersReading ReadPluginMasters(PluginReader& reader) {
    const std::optional<PluginEntry> header = reader.NextEntry(reader.Length());
    if (!header || header->isGroup || header->record.type != "TES4") {
        // An empty file gives no entry and no problem of the reader's, and a readable entry of
        // another type gives none either; both need the text given here.
        return NotReadable(reader.Failed() ? reader.Problem()
                                           : "the file does not begin with a plugin's header record \"TES4\"");
    }
    const std::optional<std::vector<std::uint8_t>> data = reader.ReadRecordData(*header);
    if (!data) return NotReadable(reader.Problem());

    std::vector<std::string> masters;
    SubrecordWalker walker(*data);
    while (const std::optional<SubrecordView> subrecord = walker.Next()) {
        if (subrecord->tag != "MAST") continue;
        // Tested before adding: the 255th name is accepted, a 256th refuses the whole header.
        if (masters.size() == kMaxPluginMasters) {
            return NotReadable("the header record names more than " + std::to_string(kMaxPluginMasters) + " masters");
        }
        // The search is bounded by the subrecord's size; a name without a zero byte takes all of
        // it.
        const auto* end = static_cast<const std::uint8_t*>(std::memchr(subrecord->data, 0, subrecord->size));
        masters.emplace_back(reinterpret_cast<const char*>(subrecord->data),
                             end ? static_cast<std::size_t>(end - subrecord->data) : subrecord->size);
    }
    // Next also ends the loop when the layout breaks, so only this test tells a complete list from
    // one cut off.
    if (walker.Failed()) return NotReadable("the header record, " + walker.Problem());
    PluginMastersReading reading;
    reading.masters = std::move(masters);
    return reading;
}

}  // namespace kestrova
