// The local web service: sign-in, account data, status reports, the server action and the content
// server's files over HTTP, runnable in-process on background threads.
#include "server/Service.h"

#include "core/SignInRules.h"
#include "server/Credentials.h"
#include "server/ServiceRoutes.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <stdexcept>

namespace lh::server {

namespace {

using nlohmann::json;
using ordered = nlohmann::ordered_json;
using R = ServiceRoutes;

constexpr std::string_view JsonType = "application/json";
constexpr std::string_view TextType = "text/plain; charset=utf-8";

std::string ErrorBody(std::string_view heading, std::string_view detail)
{
    return ordered{{"Heading", heading}, {"Detail", detail}}.dump();
}

void Fail(httplib::Response& res, int status, std::string_view heading, std::string_view detail)
{
    res.status = status;
    res.set_content(ErrorBody(heading, detail), std::string(JsonType));
}

void FailInvalidKey(httplib::Response& res)
{
    Fail(res, 401, R::InvalidKeyHeading, R::InvalidKeyDetail);
}

void FailBadJson(httplib::Response& res, std::string_view detail)
{
    Fail(res, 400, "Bad request", detail);
}

void FailMethod(httplib::Response& res, std::string_view allowed)
{
    res.set_header("Allow", std::string(allowed));
    Fail(res, 405, "Method not allowed", "This address does not take that request.");
}

void FailNotFound(httplib::Response& res)
{
    Fail(res, 404, "Not found", "There is nothing at this address.");
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Depth counted outside strings, so a hostile body cannot make a parser or a destructor recurse
// without bound.
bool DepthWithin(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[') {
            if (++depth > maxDepth)
                return false;
        } else if (c == '}' || c == ']')
            --depth;
    }
    return true;
}

std::optional<json> ParseObject(std::string_view body)
{
    if (!DepthWithin(body, R::MaxJsonDepth))
        return std::nullopt;
    json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return std::nullopt;
    return parsed;
}

// Reads an optional field into out; false when the field is there with another type.
bool ReadString(const json& object, const char* key, std::string& out)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return true;
    if (!it->is_string())
        return false;
    out = it->get<std::string>();
    return true;
}

bool ReadBool(const json& object, const char* key, bool& out)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return true;
    if (!it->is_boolean())
        return false;
    out = it->get<bool>();
    return true;
}

bool ReadInt32(const json& object, const char* key, int32_t& out)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return true;
    if (it->is_number_unsigned()) {
        auto value = it->get<uint64_t>();
        if (value > static_cast<uint64_t>(INT32_MAX))
            return false;
        out = static_cast<int32_t>(value);
        return true;
    }
    if (!it->is_number_integer())
        return false;
    auto value = it->get<int64_t>();
    if (value < INT32_MIN || value > INT32_MAX)
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

// Keys never reach the log: everything after a route name of the API is masked, and an
// unknown API path is masked whole since it may be a mistyped keyed route.
std::string MaskedPath(std::string_view path)
{
    std::string prefix = "/" + std::string(R::ApiPathPrefix);
    std::string shown;
    if (StartsWith(path, prefix)) {
        std::string_view rest = path.substr(prefix.size());
        shown = prefix;
        size_t slash = rest.find('/');
        std::string_view name = rest.substr(0, slash);
        auto isRoute = [name](std::string_view routePath) { return name == routePath.substr(0, routePath.size() - 1); };
        bool known = name == R::LoginPath || isRoute(R::AccountDataPath) || isRoute(R::StatusReportPath) ||
                     isRoute(R::ServerActionPath);
        if (!known)
            shown += "***";
        else if (slash == std::string_view::npos)
            shown += name;
        else
            shown += std::string(name) + "/***";
    } else {
        shown = std::string(path.substr(0, 200));
    }
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return shown;
}

const char* DefaultDetailFor(int status)
{
    switch (status) {
    case 400: return "The request could not be read.";
    case 404: return "There is nothing at this address.";
    case 405: return "This address does not take that request.";
    case 413: return "The request body is larger than 1 MiB.";
    default: return "The service could not answer this request.";
    }
}

const char* DefaultHeadingFor(int status)
{
    switch (status) {
    case 400: return "Bad request";
    case 404: return "Not found";
    case 405: return "Method not allowed";
    case 413: return "Request too large";
    default: return "Service error";
    }
}

std::string PageHtml(std::string_view title)
{
    std::string t(title);
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + t + "</title></head>"
           "<body><h1>" + t + "</h1><p>This page is served by the local lessonhub service.</p></body></html>\n";
}

bool MethodAllowed(std::string_view allowed, std::string_view method)
{
    while (!allowed.empty()) {
        size_t comma = allowed.find(", ");
        if (allowed.substr(0, comma) == method)
            return true;
        allowed = comma == std::string_view::npos ? std::string_view() : allowed.substr(comma + 2);
    }
    return false;
}

bool PrintableLogin(const std::string& login)
{
    if (login.empty() || login.size() > 256)
        return false;
    for (unsigned char c : login)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

void Wipe(std::string& secret)
{
    if (!secret.empty())
        sodium_memzero(secret.data(), secret.size());
}

} // namespace

Service::Service(ServiceOptions options)
    : options_(std::move(options)), store_(options_.dbPath, options_.durable), content_(options_.contentDir)
{
    if (!options_.contentDir.empty() && !content_.Enabled())
        Log("content folder " + options_.contentDir.string() + " is not a folder; no content is served");
}

Service::~Service()
{
    Stop();
}

void Service::Log(std::string_view line)
{
    if (options_.log) {
        options_.log(line);
        return;
    }
    static std::mutex stderrMutex;
    std::lock_guard lock(stderrMutex);
    std::cerr << "lessonhub-server: " << line << '\n';
}

bool Service::AddAccount(const std::string& login, std::string_view password, bool fullAccess,
                         const std::vector<std::string>& courses, const std::string& info)
{
    if (!PrintableLogin(login))
        throw std::invalid_argument("a login must be 1 to 256 printable characters");
    if (password.empty())
        throw std::invalid_argument("a password must not be empty");
    NewAccount account{login, Credentials::HashPassword(password, options_.hashCost), fullAccess, courses, info};
    return store_.AddAccount(account);
}

int Service::ImportSeed(const std::filesystem::path& seedFile)
{
    std::ifstream file(seedFile, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read the seed file " + seedFile.string());
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    json list = json::parse(text, nullptr, false);
    if (list.is_discarded() || !list.is_array())
        throw std::runtime_error("the seed file " + seedFile.string() + " is not a JSON list");

    struct Entry {
        std::string login, password, info;
        bool fullAccess = false;
        std::vector<std::string> courses;
    };
    std::vector<Entry> entries;
    for (size_t i = 0; i < list.size(); ++i) {
        const json& item = list[i];
        Entry entry;
        std::string where = "seed entry " + std::to_string(i);
        if (!item.is_object() || !ReadString(item, "Login", entry.login) ||
            !ReadString(item, "Password", entry.password) || !ReadBool(item, "FullAccess", entry.fullAccess) ||
            !ReadString(item, "Info", entry.info))
            throw std::runtime_error(where + " has a field of the wrong type");
        if (!PrintableLogin(entry.login) || entry.password.empty())
            throw std::runtime_error(where + " needs a printable Login and a non-empty Password");
        // The same rules as the sign-in form: an account that breaks them could never sign in.
        if (auto rule = SignInRules::BrokenLoginRule(entry.login))
            throw std::runtime_error(where + " (" + entry.login + ") cannot sign in: " + std::string(*rule));
        if (auto rule = SignInRules::BrokenPasswordRule(entry.password))
            throw std::runtime_error(where + " (" + entry.login + ") cannot sign in: " + std::string(*rule));
        auto courses = item.find("Courses");
        if (courses != item.end() && !courses->is_null()) {
            if (!courses->is_array())
                throw std::runtime_error(where + " has Courses that is not a list");
            for (const json& course : *courses) {
                if (!course.is_string())
                    throw std::runtime_error(where + " has a course key that is not a string");
                entry.courses.push_back(course.get<std::string>());
            }
        }
        entries.push_back(std::move(entry));
    }

    int added = 0;
    for (Entry& entry : entries) {
        if (AddAccount(entry.login, entry.password, entry.fullAccess, entry.courses, entry.info)) {
            ++added;
            Log("seed: added account " + entry.login);
        } else {
            Log("seed: account " + entry.login + " already exists; left as it is");
        }
        Wipe(entry.password);
    }
    return added;
}

std::optional<std::string> Service::StoredUserRecord(const std::string& login)
{
    std::optional<AccountInfo> account = store_.AccountByLogin(login);
    return account ? account->UserRecord : std::nullopt;
}

std::vector<StatusReportRow> Service::StatusReports(const std::string& login)
{
    std::optional<AccountInfo> account = store_.AccountByLogin(login);
    return account ? store_.StatusReports(account->Id) : std::vector<StatusReportRow>{};
}

int Service::RevokeKeys(const std::string& login)
{
    return store_.RevokeKeys(login);
}

std::string Service::BaseUrl() const
{
    std::string host = options_.host.find(':') != std::string::npos ? "[" + options_.host + "]" : options_.host;
    return "http://" + host + ":" + std::to_string(port_) + "/";
}

int Service::Start()
{
    if (Running())
        throw std::runtime_error("the service is already running");
    if (!options_.seedFile.empty())
        ImportSeed(options_.seedFile);
    Credentials::PrepareDummy(options_.hashCost);

    auto server = std::make_unique<httplib::Server>();
    Configure(*server);
    int port = -1;
    if (options_.port == 0)
        port = server->bind_to_any_port(options_.host);
    else if (options_.port > 0 && options_.port < 65536 && server->bind_to_port(options_.host, options_.port))
        port = options_.port;
    if (port <= 0)
        throw std::runtime_error("cannot listen on " + options_.host + ":" + std::to_string(options_.port));

    server_ = std::move(server);
    port_ = port;
    listenerDone_ = false;
    httplib::Server* raw = server_.get();
    listener_ = std::thread([this, raw] {
        raw->listen_after_bind();
        listenerDone_ = true;
    });
    // stop() only takes effect once the accept loop runs, so Stop must not race ahead of it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!raw->is_running() && !listenerDone_ && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!raw->is_running()) {
        raw->stop();
        listener_.join();
        server_.reset();
        throw std::runtime_error("the service did not start listening");
    }
    Log("listening on " + BaseUrl());
    return port_;
}

void Service::Stop()
{
    if (!listener_.joinable())
        return;
    server_->stop();
    listener_.join();
    server_.reset();
    Log("stopped");
}

void Service::Configure(httplib::Server& server)
{
    size_t threads = static_cast<size_t>(std::max(1, options_.threads));
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_payload_max_length(R::MaxBodyBytes);
    server.set_keep_alive_timeout(1);
    // Answers go out as headers then body: without this, delayed ACKs add ~40 ms to each one.
    server.set_tcp_nodelay(true);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);

    auto handler = [this](const httplib::Request& req, httplib::Response& res) { Dispatch(req, res); };
    const std::string all = ".*";
    server.Get(all, handler);
    server.Post(all, handler);
    server.Put(all, handler);
    server.Delete(all, handler);
    server.Patch(all, handler);
    server.Options(all, handler);

    // Answers httplib makes itself (oversize body, unreadable request) get a JSON body too.
    server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        res.set_content(ErrorBody(DefaultHeadingFor(res.status), DefaultDetailFor(res.status)),
                        std::string(JsonType));
        return httplib::Server::HandlerResponse::Handled;
    }));
    server.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        Log(req.method + " " + MaskedPath(req.path) + " " + std::to_string(res.status));
    });
}

void Service::Dispatch(const httplib::Request& req, httplib::Response& res)
{
    try {
        std::string_view path = req.path;
        std::string_view method = req.method == "HEAD" ? std::string_view("GET") : std::string_view(req.method);
        std::string apiPrefix = "/" + std::string(R::ApiPathPrefix);
        std::string contentPrefix = "/" + std::string(R::ContentPathPrefix);
        if (StartsWith(path, apiPrefix))
            HandleApi(method, path.substr(apiPrefix.size()), req, res);
        else if (path.substr(1) == R::AccountPagePath)
            HandlePage(method, "Your lessonhub account", res);
        else if (path.substr(1) == R::CoursePagePath)
            HandlePage(method, "lessonhub courses", res);
        else if (StartsWith(path, contentPrefix))
            HandleContent(method, path.substr(contentPrefix.size()), res);
        else
            FailNotFound(res);
    } catch (const std::exception& e) {
        Log(std::string("request failed: ") + e.what());
        Fail(res, 500, "Service error", "The service could not answer this request.");
    }
}

void Service::HandleApi(std::string_view method, std::string_view route, const httplib::Request& req,
                        httplib::Response& res)
{
    if (route == R::LoginPath) {
        if (method != "POST")
            return FailMethod(res, "POST");
        return HandleSignIn(req, res);
    }

    size_t slash = route.find('/');
    if (slash == std::string_view::npos)
        return FailNotFound(res);
    std::string_view name = route.substr(0, slash + 1);
    std::string_view allowed;
    if (name == R::AccountDataPath)
        allowed = "GET, PUT";
    else if (name == R::StatusReportPath)
        allowed = "PUT";
    else if (name == R::ServerActionPath)
        allowed = "DELETE";
    else
        return FailNotFound(res);
    if (!MethodAllowed(allowed, method))
        return FailMethod(res, allowed);

    std::string_view key = route.substr(slash + 1);
    if (key.empty() || key.find('/') != std::string_view::npos)
        return FailNotFound(res);
    if (key == "." || key == "..")
        return Fail(res, 400, "Bad request", "That is not an account key.");

    std::string accountKey(key);
    std::optional<int64_t> accountId;
    if (Credentials::LooksLikeAccountKey(accountKey))
        accountId = store_.AccountIdForKeyHash(Credentials::HashKey(accountKey));
    if (!accountId)
        return FailInvalidKey(res);
    HandleKeyed(name, method, *accountId, accountKey, req, res);
}

void Service::HandleSignIn(const httplib::Request& req, httplib::Response& res)
{
    std::optional<json> body = ParseObject(req.body);
    std::string login;
    std::string password;
    if (!body || !ReadString(*body, "Login", login) || !ReadString(*body, "Password", password))
        return FailBadJson(res, "The sign-in request is not a LoginRequest record.");

    std::optional<std::pair<int64_t, std::string>> found = store_.PasswordHashFor(login);
    bool accepted = false;
    if (found)
        accepted = Credentials::VerifyPassword(password, found->second);
    else
        Credentials::VerifyAgainstDummy(password, options_.hashCost);
    Wipe(password);
    if (!accepted)
        return Fail(res, 401, R::SignInFailedHeading, R::SignInFailedDetail);

    std::string accountKey = Credentials::NewAccountKey();
    store_.AddKeyHash(found->first, Credentials::HashKey(accountKey));
    res.set_content(AccountResponseText(accountKey, found->first), std::string(JsonType));
}

void Service::HandleKeyed(std::string_view routeName, std::string_view method, int64_t accountId,
                          const std::string& accountKey, const httplib::Request& req, httplib::Response& res)
{
    if (routeName == R::AccountDataPath && method == "GET") {
        res.set_content(AccountResponseText(accountKey, accountId), std::string(JsonType));
        return;
    }
    if (routeName == R::AccountDataPath) {
        std::string_view record = req.body;
        if (StartsWith(record, "\xEF\xBB\xBF"))
            record.remove_prefix(3);
        size_t first = record.find_first_not_of(" \t\r\n");
        bool isObject = first != std::string_view::npos && record[first] == '{' &&
                        DepthWithin(record, R::MaxJsonDepth) && json::accept(record);
        if (!isObject)
            return FailBadJson(res, "The account data is not a JSON object.");
        store_.PutUserRecord(accountId, std::string(record));
        if (options_.userRecordSaved)
            options_.userRecordSaved(accountId, record);
        res.set_content(R"({"Saved":true})", std::string(JsonType));
        return;
    }
    if (routeName == R::StatusReportPath) {
        std::optional<json> body = ParseObject(req.body);
        StatusReportRow report;
        if (!body || !ReadString(*body, "Id", report.Id) || !ReadBool(*body, "FirstFlag", report.FirstFlag) ||
            !ReadBool(*body, "SecondFlag", report.SecondFlag) || !ReadInt32(*body, "Value", report.Value))
            return FailBadJson(res, "The status report is not a StatusReport record.");
        store_.AddStatusReport(accountId, report);
        res.set_content(R"({"Saved":true})", std::string(JsonType));
        return;
    }
    // The server action resets the learner's progress: the stored record goes, the account stays.
    store_.DeleteUserRecord(accountId);
    res.set_content(std::string(R::ServerActionDoneText), std::string(TextType));
}

std::string Service::AccountResponseText(const std::string& accountKey, int64_t accountId)
{
    std::optional<AccountInfo> account = store_.AccountById(accountId);
    if (!account)
        throw std::runtime_error("the account vanished during the request");
    json courses = json::parse(account->CoursesJson, nullptr, false);
    if (!courses.is_array())
        courses = json::array();
    ordered record = {{"Courses", courses}, {"Info", account->Info}};
    std::string recordText = record.dump();
    // The stored record is spliced in as it was sent, so its text comes back byte for byte.
    if (account->UserRecord) {
        recordText.pop_back();
        recordText += ",\"User\":" + *account->UserRecord + "}";
    }
    ordered envelope = {{"AccountKey", accountKey}, {"FullAccess", account->FullAccess}};
    std::string text = envelope.dump();
    text.pop_back();
    return text + ",\"Account\":" + recordText + "}";
}

void Service::HandlePage(std::string_view method, std::string_view title, httplib::Response& res)
{
    if (method != "GET")
        return FailMethod(res, "GET");
    res.set_content(PageHtml(title), "text/html; charset=utf-8");
}

void Service::HandleContent(std::string_view method, std::string_view relativePath, httplib::Response& res)
{
    if (method != "GET")
        return FailMethod(res, "GET");
    if (!ContentFolder::IsSafeRelativePath(relativePath))
        return Fail(res, 400, "Bad request", "That is not a content path.");
    std::optional<std::filesystem::path> file = content_.Resolve(relativePath);
    if (!file)
        return FailNotFound(res);
    auto in = std::make_shared<std::ifstream>(*file, std::ios::binary);
    std::error_code ec;
    auto size = std::filesystem::file_size(*file, ec);
    if (!*in || ec)
        return FailNotFound(res);
    // Streamed in slices, so a video is never held whole in memory; httplib serves ranges from it.
    res.set_content_provider(static_cast<size_t>(size), ContentFolder::ContentTypeFor(*file),
                             [in](size_t offset, size_t length, httplib::DataSink& sink) {
                                 char buffer[64 * 1024];
                                 size_t slice = std::min(length, sizeof(buffer));
                                 in->clear();
                                 in->seekg(static_cast<std::streamoff>(offset));
                                 in->read(buffer, static_cast<std::streamsize>(slice));
                                 std::streamsize got = in->gcount();
                                 if (got <= 0)
                                     return false;
                                 return sink.write(buffer, static_cast<size_t>(got));
                             });
}

} // namespace lh::server
