#include "dev_backend/server/bounded_inflate.h"

#include <zlib.h>

namespace devbackend {

BoundedInflate::Result BoundedInflate::run(std::string_view data, std::size_t maxBytes)
{
    Result result;
    z_stream stream{};
    // 15 + 32: zlib or gzip framing, told apart by the header.
    if (inflateInit2(&stream, 15 + 32) != Z_OK)
        return result;
    char chunk[64 * 1024];
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        result.text.append(chunk, sizeof chunk - stream.avail_out);
        if (result.text.size() > maxBytes) {
            result.outcome = Outcome::TooLarge;
            break;
        }
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            result.outcome = Outcome::CutShort;
            break;
        }
    }
    inflateEnd(&stream);
    // Corrupt until the stream ends; a cap passed at its last chunk still refuses it.
    if (status == Z_STREAM_END && result.outcome == Outcome::Corrupt)
        result.outcome = Outcome::Done;
    if (result.outcome != Outcome::Done)
        result.text.clear();
    return result;
}

} // namespace devbackend
