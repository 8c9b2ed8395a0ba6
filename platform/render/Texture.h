// The base of every texture asset: a named object with a size in pixels. Material slots and shader
// globals hold this; `std::dynamic_pointer_cast<Texture2D>` tells a CPU texture from a render target.
#pragma once

#include <string>

#include "platform/object/Object.h"

namespace engine {

class Texture : public Object {
public:
    explicit Texture(std::string name = {}) : Object(std::move(name)) {}

    virtual int width() const = 0;
    virtual int height() const = 0;
};

} // namespace engine
