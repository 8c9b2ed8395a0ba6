// The interface of every hub panel the hub menu opens and closes.
#pragma once

namespace lh {

class IPanel {
public:
    virtual ~IPanel() = default;
    virtual bool IsOpen() const = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
};

} // namespace lh
