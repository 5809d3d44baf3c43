// Files a tool carries inside itself (see cmake/embed_texts.cmake).
#pragma once
#include <string>

namespace qx {

struct EmbeddedText {
    std::string path;  // relative, with forward slashes
    std::string bytes;
};

}  // namespace qx
