/*
 * Decodes PNG files into RGB bytes, with stb_image compiled privately into this source.
 */
#include "tests/engine/render/RenderFixture.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace test {

Picture LoadPng(const std::string& path) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
    if (!data) return {};
    // Sized by the 3 channels requested, not the file's own count: 320x240 gives 230400 bytes.
    p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
    return p;
}

} // namespace test
