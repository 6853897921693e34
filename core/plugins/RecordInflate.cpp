#include "core/plugins/RecordInflate.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

#include "core/plugins/PluginFormat.h"

namespace kestrova {

namespace {

// The output grows by this much at a time.
constexpr std::size_t kOutputStep = 64 * 1024;

InflatedRecordData Refused(std::string problem) {
    InflatedRecordData result;
    result.problem = std::move(problem);
    return result;
}

class InflateStream {
public:
    InflateStream() { m_ready = inflateInit(&m_stream) == Z_OK; }
    ~InflateStream() {
        if (m_ready) inflateEnd(&m_stream);
    }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    bool Ready() const { return m_ready; }
    z_stream& Stream() { return m_stream; }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

}  // namespace

InflatedRecordData InflateRecordData(const std::uint8_t* compressed, std::size_t size, std::uint32_t declaredSize) {
    if (declaredSize > kMaxRecordDataSize) {
        return Refused("declares " + std::to_string(declaredSize) + " bytes once decompressed, more than the " +
                       std::to_string(kMaxRecordDataSize) + " bytes a record may hold");
    }
    InflateStream inflater;
    if (!inflater.Ready()) throw std::bad_alloc();
    z_stream& stream = inflater.Stream();
    // A record's stored data never exceeds kMaxRecordDataSize, well inside zlib's counts.
    stream.next_in = const_cast<Bytef*>(compressed);
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(size, std::numeric_limits<uInt>::max()));

    // One byte more than declared is room enough to tell that the data holds more.
    const std::size_t limit = std::size_t{declaredSize} + 1;
    std::vector<std::uint8_t> output;
    int status = Z_OK;
    while (status == Z_OK) {
        if (stream.total_out == output.size()) {
            if (output.size() == limit) break;
            output.resize(std::min(limit, output.size() + kOutputStep));
        }
        stream.next_out = output.data() + stream.total_out;
        stream.avail_out = static_cast<uInt>(output.size() - stream.total_out);
        status = inflate(&stream, Z_NO_FLUSH);
    }
    const std::size_t produced = stream.total_out;
    if (produced > declaredSize) {
        return Refused("decompresses to more than the " + std::to_string(declaredSize) + " bytes it declares");
    }
    switch (status) {
    case Z_STREAM_END:
        break;
    case Z_BUF_ERROR:  // all of the input taken, and the stream not at its end
        return Refused("whose compressed data ends before the end of its zlib stream");
    case Z_MEM_ERROR:
        throw std::bad_alloc();
    default:
        return Refused("whose compressed data is not a valid zlib stream");
    }
    if (produced < declaredSize) {
        return Refused("decompresses to " + std::to_string(produced) + " bytes, fewer than the " +
                       std::to_string(declaredSize) + " it declares");
    }
    output.resize(produced);
    InflatedRecordData result;
    result.inflated = true;
    result.data = std::move(output);
    return result;
}

}  // namespace kestrova
