// ---------------------------------------------------------------------------
// tinygltf's implementation for the page's glTF writer: Debian ships it as a
// library the page cannot link, so the header is compiled here. No images.
// ---------------------------------------------------------------------------
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

// The image callbacks that the writer's users name but the shell's glTF
// never calls: it holds no image.
namespace tinygltf {

bool LoadImageData(Image*, const int, std::string* err, std::string*, int, int,
                   const unsigned char*, int, void*) {
    if (err) *err = "the page reads no image";
    return false;
}

bool WriteImageData(const std::string*, const std::string*, const Image*, bool, std::string*,
                    void*) {
    return false;
}

} // namespace tinygltf
