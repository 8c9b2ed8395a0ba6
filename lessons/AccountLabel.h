// A label showing the signed-in account's token (never the account key).
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/TextLabel.h"

#include <string_view>

namespace lh {

class AccountLabel : public engine::MonoBehaviour {
public:
    static constexpr std::string_view NoAccountText = "Not signed in";

    engine::Ref<engine::TextLabel> Label;

    void Start() override;
};

} // namespace lh
