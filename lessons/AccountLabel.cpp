/*
 * Fills the label once at start, looking for one on its own object when none is set.
 */
#include "lessons/AccountLabel.h"

#include "lessons/UserDataStore.h"

#include "platform/object/GameObject.h"
#include <string>

namespace lh {

void AccountLabel::Start() {
    if (!Label) Label = GetComponent<engine::TextLabel>();
    if (Label) Label->setText(UserDataStore::Token.empty() ? std::string(NoAccountText) : UserDataStore::Token);
}

} // namespace lh
