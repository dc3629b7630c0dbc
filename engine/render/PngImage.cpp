#include "engine/render/PngImage.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {

bool decodePng(const std::string& bytes, PngImage& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = image.message[0] ? image.message : "not a PNG file";
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // Checked from the header, before a byte is decoded: a file that claims a
    // huge size must not size a buffer, and no phone takes a bigger texture.
    if (image.width == 0 || image.height == 0 || image.width > kMaxTextureSide || image.height > kMaxTextureSide) {
        error = "PNG size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                " is out of range (at most " + std::to_string(kMaxTextureSide) + " pixels a side)";
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        error = image.message[0] ? image.message : "damaged PNG data";
        png_image_free(&image);
        return false;
    }
    return true;
}

bool writePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba, 0, nullptr)) {
        error = "cannot write " + path + ": " + (image.message[0] ? image.message : "write failed");
        return false;
    }
    return true;
}

}  // namespace engine
