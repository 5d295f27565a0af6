// Reads each input as a picture file: its header, then its pixels, which must be of the size that the header declared.

#include <cstdint>
#include <cstdlib>

#include "base/log.h"
#include "base/temp_dir.h"
#include "engine/backend/image_file.h"

using namespace kingdom;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const LogSink quiet([](LogLevel, std::string_view) {});
    static const TempDir folder;

    const std::string path = folder.write("input", {reinterpret_cast<const char*>(data), size});
    const ImageHeader header = readImageHeader(path);
    const std::optional<Image> image = readImage(path);
    if (image && (!header.size || Size(image->width, image->height) != *header.size)) std::abort();
    return 0;
}
