// The local web service for the game-side tests: started on a temporary folder (serving its content/
// folder as it stands), with the game's environment table pointed at it.
#pragma once

#include "core/RecordDatabase.h"
#include "platform/object/Resources.h"
#include "server/Service.h"
#include "tests/support/TempDir.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lh::test {

class WithLocalService {
protected:
    // `addAccounts` runs before the service starts.
    void StartService(const std::function<void(server::Service&)>& addAccounts) {
        server::ServiceOptions options;
        options.dbPath = serverDir.path() / "server.db";
        options.contentDir = serverDir.path() / "content";
        options.log = [](std::string_view) {};
        service = std::make_unique<server::Service>(options);
        addAccounts(*service);
        service->Start();
        auto table = std::make_shared<RecordDatabase>("Environments");
        table->Entries.push_back({"", "", "", 0, "local", service->BaseUrl(), nullptr});
        engine::Resources::Register(std::string(RecordDatabase::RecordDatabasePath), table);
    }

    TempDir serverDir;
    std::unique_ptr<server::Service> service;
};

} // namespace lh::test
