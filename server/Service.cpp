// The local web service: sign-in, account data, status reports, the server action and the content
// server's files over HTTP, runnable in-process on background threads.
#include "server/Service.h"

#include "core/SignInRules.h"
#include "server/ByteRange.h"
#include "server/Credentials.h"
#include "server/RequestTarget.h"
#include "server/ServiceRoutes.h"

#include "lessons/UserData.h"
#include "platform/json/JsonUtility.h"
#include "platform/json/Utf8.h"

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

// Answers the web service's requests and owns what they need: the account store, the sign-in
// throttle, the content folder, two worker pools and the HTTP layer. Handle runs reads on the
// calling thread and posts other requests to a pool; both ways lead through Dispatch, which picks
// a branch by path and turns an exception into a 500. Keyed API calls first resolve the key's hash
// to an account, while a sign-in passes the throttle and the password check before it gets a new
// key. Start takes the database lock before anything is written and builds the pools before the
// port opens; Stop ends the HTTP layer first and gives the lock back last.
constexpr std::string_view JsonType = "application/json";
constexpr std::string_view TextType = "text/plain; charset=utf-8";

std::string ErrorBody(std::string_view heading, std::string_view detail) {
    // A detail may quote the request's own bytes, which need not be UTF-8.
    return ordered{{"Heading", heading}, {"Detail", detail}}.dump(-1, ' ', false, json::error_handler_t::replace);
}

void SetContent(HttpResponse& res, std::string body, std::string_view type) {
    res.body = std::move(body);
    res.contentType = std::string(type);
}

// Sets status, type and body but leaves the headers alone, so callers such as FailMethod and
// FailRetryLater can add theirs before calling it.
void Fail(HttpResponse& res, int status, std::string_view heading, std::string_view detail) {
    res.status = status;
    SetContent(res, ErrorBody(heading, detail), JsonType);
}

void FailInvalidKey(HttpResponse& res) { Fail(res, 401, R::InvalidKeyHeading, R::InvalidKeyDetail); }

void FailBadJson(HttpResponse& res, std::string_view detail) { Fail(res, 400, "Bad request", detail); }

void FailMethod(HttpResponse& res, std::string_view allowed) {
    res.headers.emplace_back("Allow", std::string(allowed));
    Fail(res, 405, "Method not allowed", "This address does not take that request.");
}

void FailNotFound(HttpResponse& res) { Fail(res, 404, "Not found", "There is nothing at this address."); }

void FailRetryLater(HttpResponse& res, int status, int seconds, std::string_view heading, std::string_view detail) {
    res.headers.emplace_back("Retry-After", std::to_string(seconds));
    Fail(res, status, heading, detail);
}

// substr clamps its count, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Depth counted outside strings, so a hostile body cannot make a parser or a destructor recurse
// without bound.
bool DepthWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets behind it are still not counted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') {
            // With maxDepth 2, "[[1]]" passes and "[[[" fails at its third bracket, without
            // reading the rest. Whether brackets pair up is left to the parser.
            if (++depth > maxDepth) return false;
        } else if (c == '}' || c == ']') --depth;
    }
    return true;
}

// JSON text never holds a raw NUL (not even inside a string), but the JSON parser takes one for the
// end of its input, so "{...}\0junk" would pass for one value.
bool HasNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// The whole body is one JSON value: bytes after it, a NUL included, make it unreadable.
std::optional<json> ParseObject(std::string_view body) {
    // Both scans come before the parser, because the depth limit has to hold before anything
    // recurses over the body.
    if (HasNul(body) || !DepthWithin(body, R::MaxJsonDepth)) return std::nullopt;
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and is tested for below.
    json parsed = json::parse(body.begin(), body.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

// Reads an optional field into out; false when the field is there with another type.
bool ReadString(const json& object, const char* key, std::string& out) {
    auto it = object.find(key);
    // A missing field and an explicit null both count as success and leave out untouched, so the
    // caller's initial value serves as the default.
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// Follows the rule of ReadString for missing and null fields; the number 1 or the string "true" is
// a wrong type, not a truth value.
bool ReadBool(const json& object, const char* key, bool& out) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

bool ReadInt32(const json& object, const char* key, int32_t& out) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    // The parser stores non-negative integers as unsigned and negative ones as signed, so each
    // kind gets its own range check. 2147483648 fails here and -2147483649 fails below, instead of
    // wrapping in the cast. A number written as 1.0 is a float and is refused as well.
    if (it->is_number_unsigned()) {
        auto value = it->get<uint64_t>();
        if (value > static_cast<uint64_t>(INT32_MAX)) return false;
        out = static_cast<int32_t>(value);
        return true;
    }
    if (!it->is_number_integer()) return false;
    auto value = it->get<int64_t>();
    if (value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<int32_t>(value);
    return true;
}

// Keys never reach the log: everything after a route name of the API is masked, and an unknown
// API path is masked whole since it may be a mistyped keyed route. The path is judged in its
// normalised form, so no spelling (case, doubled slashes, dot segments) slips a key past.
std::string MaskedPath(std::string_view path) {
    std::string prefix = "/" + std::string(R::ApiPathPrefix);
    std::string normalized = RequestTarget::Normalized(path);
    std::string shown;
    // The second test catches the prefix written without its closing slash, which would otherwise
    // be logged as a path outside the API. Normalized lowers letters, so the route constants must
    // be lower case to match here.
    if (StartsWith(normalized, prefix) || normalized + "/" == prefix) {
        // In that case the text is one character shorter than the prefix, and substr would throw
        // for a start beyond the end; min turns it into an empty rest.
        std::string_view rest = std::string_view(normalized).substr(std::min(prefix.size(), normalized.size()));
        shown = prefix;
        size_t slash = rest.find('/');
        std::string_view name = rest.substr(0, slash);
        // The keyed route constants end in a slash, which name does not have, so their last
        // character is left out of the comparison. LoginPath has no such slash and is compared
        // whole.
        auto isRoute = [name](std::string_view routePath) { return name == routePath.substr(0, routePath.size() - 1); };
        bool known = name == R::LoginPath || isRoute(R::AccountDataPath) || isRoute(R::StatusReportPath) ||
                     isRoute(R::ServerActionPath);
        if (!known) shown += "***";
        else if (slash == std::string_view::npos) shown += name;
        else shown += std::string(name) + "/***";
    } else {
        shown = std::string(path.substr(0, 200));
    }
    // The path is already decoded, so an escape such as %0A has become a real line break;
    // replacing control characters keeps one request on one log line.
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return shown.empty() ? std::string("-") : shown;
}

// The sizes in these texts are written out by hand and match the defaults in HttpLimits, so a
// change to those defaults has to be made here too.
const char* DefaultDetailFor(int status) {
    switch (status) {
    case 400: return "The request could not be read.";
    case 404: return "There is nothing at this address.";
    case 405: return "This address does not take that request.";
    case 413: return "The request body is larger than 1 MiB.";
    case 414: return "The request address is longer than 8 KiB.";
    case 416: return "The file has no bytes in the asked range.";
    case 431: return "The request headers are larger than 16 KiB or have more than 100 fields.";
    default: return "The service could not answer this request.";
    }
}

const char* DefaultHeadingFor(int status) {
    switch (status) {
    case 400: return "Bad request";
    case 404: return "Not found";
    case 405: return "Method not allowed";
    case 413: return "Request too large";
    case 414: return "Address too long";
    case 416: return "Range not satisfiable";
    case 431: return "Headers too large";
    default: return "Service error";
    }
}

// The title goes into the markup unchanged, so it must already be valid HTML text; Dispatch passes
// fixed strings.
std::string PageHtml(std::string_view title) {
    std::string t(title);
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + t +
           "</title></head>"
           "<body><h1>" +
           t + "</h1><p>This page is served by the local lessonhub service.</p></body></html>\n";
}

// Walks a list in the form of the Allow header, split at comma and space, so one string serves for
// both the check and the header. For "GET, HEAD, PUT" and PUT it compares three whole names and
// matches the last.
bool MethodAllowed(std::string_view allowed, std::string_view method) {
    while (!allowed.empty()) {
        size_t comma = allowed.find(", ");
        if (allowed.substr(0, comma) == method) return true;
        allowed = comma == std::string_view::npos ? std::string_view() : allowed.substr(comma + 2);
    }
    return false;
}

// The limit counts bytes, not characters. Bytes from 0x80 up pass, so letters outside ASCII are
// allowed; the loop variable is unsigned because a signed char would make those bytes negative and
// fail the test against 0x20.
bool PrintableLogin(const std::string& login) {
    if (login.empty() || login.size() > 256) return false;
    for (unsigned char c : login)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// sodium_memzero is not optimised away, as a plain fill of a string about to be destroyed could
// be. It clears this one buffer, so each copy of a secret needs its own call.
void Wipe(std::string& secret) {
    if (!secret.empty()) sodium_memzero(secret.data(), secret.size());
}

} // namespace

// The other members are built from options_, and the store's callback reaches it through Log, so
// options_ has to be declared before them in the class.
Service::Service(ServiceOptions options)
    : options_(std::move(options)),
      store_(options_.dbPath, options_.durable, [this](std::string_view line) { Log(line); }),
      content_(options_.contentDir),
      throttle_({options_.signInFailuresPerLogin, options_.signInFailuresPerAddress, options_.signInWindow}) {
    // An empty contentDir means that no content was asked for and is not worth a line; a folder
    // that was named but cannot be used is reported, and the service carries on without it.
    if (!options_.contentDir.empty() && !content_.Enabled())
        Log("content folder " + options_.contentDir.string() + " is not a folder; no content is served");
}

Service::~Service() { Stop(); }

void Service::Log(std::string_view line) {
    // The callback is called without a lock, from the event loop and from worker threads, so it
    // must cope with concurrent calls itself.
    if (options_.log) {
        options_.log(line);
        return;
    }
    // Static, so that several services in one process also take turns on stderr and their lines do
    // not mix.
    static std::mutex stderrMutex;
    std::lock_guard lock(stderrMutex);
    std::cerr << "lessonhub-server: " << line << '\n';
}

// Checks its arguments before the costly password hash. The result is the store's own: ImportSeed
// reads false as a login that exists already.
bool Service::AddAccount(const std::string& login, std::string_view password, bool fullAccess,
                         const std::vector<std::string>& courses, const std::string& info) {
    if (!PrintableLogin(login)) throw std::invalid_argument("a login must be 1 to 256 printable characters");
    if (password.empty()) throw std::invalid_argument("a password must not be empty");
    // The display name goes into every sign-in answer as JSON text, which must be UTF-8.
    if (!engine::Utf8::IsValid(info)) throw std::invalid_argument("a display name must be UTF-8 text");
    NewAccount account{login, Credentials::HashPassword(password, options_.hashCost), fullAccess, courses, info};
    return store_.AddAccount(account);
}

// Works in two passes: each entry is read and checked before the first account is added, so a
// mistake in a late entry leaves the store as it was. Existing accounts are skipped and not
// counted in the result, so the same seed file can be given at each start.
int Service::ImportSeed(const std::filesystem::path& seedFile) {
    std::ifstream file(seedFile, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read the seed file " + seedFile.string());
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
        // Entries are counted from 0 in the messages.
        std::string where = "seed entry " + std::to_string(i);
        if (!item.is_object() || !ReadString(item, "Login", entry.login) ||
            !ReadString(item, "Password", entry.password) || !ReadBool(item, "FullAccess", entry.fullAccess) ||
            !ReadString(item, "Info", entry.info))
            throw std::runtime_error(where + " has a field of the wrong type");
        // A missing Login or Password passes the reads above as an empty string and is caught
        // here; a missing FullAccess or Info keeps its default.
        if (!PrintableLogin(entry.login) || entry.password.empty())
            throw std::runtime_error(where + " needs a printable Login and a non-empty Password");
        // The same rules as the sign-in form: an account that breaks them could never sign in.
        if (auto rule = SignInRules::BrokenLoginRule(entry.login))
            throw std::runtime_error(where + " (" + entry.login + ") cannot sign in: " + std::string(*rule));
        if (auto rule = SignInRules::BrokenPasswordRule(entry.password))
            throw std::runtime_error(where + " (" + entry.login + ") cannot sign in: " + std::string(*rule));
        auto courses = item.find("Courses");
        // Missing or null Courses leaves the list empty, while a value of another type is an
        // error.
        if (courses != item.end() && !courses->is_null()) {
            if (!courses->is_array()) throw std::runtime_error(where + " has Courses that is not a list");
            for (const json& course : *courses) {
                if (!course.is_string()) throw std::runtime_error(where + " has a course key that is not a string");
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
        // The plain password has been hashed by now and is cleared whether or not the account was
        // new.
        Wipe(entry.password);
    }
    return added;
}

// An unknown login and an account without a saved record both give nullopt, so a caller cannot
// tell them apart here.
std::optional<std::string> Service::StoredUserRecord(const std::string& login) {
    std::optional<AccountInfo> account = store_.AccountByLogin(login);
    return account ? account->UserRecord : std::nullopt;
}

// As with the stored record, an unknown login is no error and gives an empty list.
std::vector<StatusReportRow> Service::StatusReports(const std::string& login) {
    std::optional<AccountInfo> account = store_.AccountByLogin(login);
    return account ? store_.StatusReports(account->Id) : std::vector<StatusReportRow>{};
}

int Service::RevokeKeys(const std::string& login) { return store_.RevokeKeys(login); }

std::string Service::BaseUrl() const {
    // A host with a colon in it is an IPv6 literal, which a URL needs in brackets to keep it apart
    // from the port.
    std::string host = options_.host.find(':') != std::string::npos ? "[" + options_.host + "]" : options_.host;
    return "http://" + host + ":" + std::to_string(port_) + "/";
}

int Service::Start() {
    if (Running()) throw std::runtime_error("the service is already running");
    // The lock is taken before the seed import, so a second process is turned away before it
    // writes. It stays in a local until the port is open, so an exception on the way releases it.
    auto lock = std::make_unique<ServeLock>(options_.dbPath);
    if (!options_.seedFile.empty()) ImportSeed(options_.seedFile);
    // Done before the port opens, so that no request has to pay for it, and with the same cost
    // that HandleSignIn passes to the dummy check.
    Credentials::PrepareDummy(options_.hashCost);

    HttpHandlers handlers;
    handlers.handle = [this](HttpRequest request, HttpReply reply) { Handle(std::move(request), std::move(reply)); };
    handlers.errorResponse = [](int status) {
        HttpResponse res;
        Fail(res, status, DefaultHeadingFor(status), DefaultDetailFor(status));
        return res;
    };
    // The log gets the decoded path rather than the raw target, so the query is left out of it. A
    // request refused early may have no path yet, and MaskedPath shows that as "-".
    handlers.answered = [this](const HttpRequest& req, int status) {
        Log(req.method + " " + MaskedPath(req.path) + " " + std::to_string(status));
    };
    handlers.log = [this](std::string_view line) { Log(line); };

    // Cleared here so that a service that was stopped can be started again.
    stopping_ = false;
    // Both pools must exist before the port opens: a request can arrive before HttpServer::Start
    // has returned, and Handle dereferences them without a check.
    routeWorkers_ = std::make_unique<WorkerPool>(options_.threads);
    // As many threads as hashes may run at once. Sign-ins have a pool of their own so that slow
    // hashing does not hold up other writes.
    signInWorkers_ = std::make_unique<WorkerPool>(Credentials::MaxConcurrentHashes);
    auto http = std::make_unique<HttpServer>(options_.http, std::move(handlers), options_.ioThreads);
    try {
        port_ = http->Start(options_.host, options_.port);
    } catch (...) {
        // http_ and serveLock_ are not set yet, so after dropping the pools the object is as
        // before the start and Start may be tried again; the local lock goes with the exception.
        routeWorkers_.reset();
        signInWorkers_.reset();
        throw;
    }
    // Requests may already be running at this point, which works because handling one does not use
    // http_ or serveLock_.
    http_ = std::move(http);
    serveLock_ = std::move(lock);
    Log("listening on " + BaseUrl());
    return port_;
}

void Service::Stop() {
    // http_ is set once a start has succeeded, so a second Stop, or the destructor after one,
    // returns here.
    if (!http_) return;
    // Set before the HTTP layer stops, so that sign-ins still waiting in the queue are turned away
    // quickly instead of using up the grace period with hashing.
    stopping_ = true;
    http_->Stop();
    // Requests still queued run now; sign-ins among them answer at once without hashing, and
    // their answers go nowhere since the loop has stopped.
    signInWorkers_->Stop();
    routeWorkers_->Stop();
    // The HTTP layer is destroyed after both pools have stopped, because their queued requests
    // still call the replies it handed out.
    http_.reset();
    signInWorkers_.reset();
    routeWorkers_.reset();
    // Released after the last queued write has run, so another process cannot take over the
    // database while this one still changes it.
    serveLock_.reset();
    Log("stopped");
}

void Service::Handle(HttpRequest request, HttpReply reply) {
    // A GET only reads, and reads never wait on a commit or a hash: answering it on the event loop
    // saves two thread hand-offs. Writes and sign-ins go to their workers.
    if (request.method == "GET" || request.method == "HEAD") {
        // Whatever runs here holds up the other connections of this event loop thread, so a slow
        // step must not be added to a GET branch.
        HttpResponse res;
        Dispatch(request, res);
        return reply(std::move(res));
    }
    // This view points into request, so the pool has to be chosen before the request is moved into
    // the task below.
    std::string_view path = request.path;
    bool signIn = StartsWith(path, "/") && StartsWith(path.substr(1), R::ApiPathPrefix) &&
                  path.substr(1 + R::ApiPathPrefix.size()) == R::LoginPath;
    WorkerPool& workers = signIn ? *signInWorkers_ : *routeWorkers_;
    // The task owns the request and the reply, which keeps the views that Dispatch takes into the
    // path valid until the answer has been given.
    workers.Post([this, request = std::move(request), reply = std::move(reply)] {
        HttpResponse res;
        Dispatch(request, res);
        reply(std::move(res));
    });
}

void Service::Dispatch(const HttpRequest& req, HttpResponse& res) {
    try {
        std::string_view path = req.path;
        // A target such as "?x" decodes to an empty path and ends here, which makes the substr(1)
        // below valid.
        if (path.empty() || path.front() != '/') return Fail(res, 400, "Bad request", "The request has no path.");
        // The handlers see HEAD as GET and build the full answer; leaving out the body is the HTTP
        // layer's part.
        std::string_view method = req.method == "HEAD" ? std::string_view("GET") : std::string_view(req.method);
        std::string_view route = path.substr(1);
        if (StartsWith(route, R::ApiPathPrefix)) HandleApi(method, route.substr(R::ApiPathPrefix.size()), req, res);
        else if (route == R::AccountPagePath) HandlePage(method, "Your lessonhub account", res);
        else if (route == R::CoursePagePath) HandlePage(method, "lessonhub courses", res);
        else if (StartsWith(route, R::ContentPathPrefix))
            HandleContent(method, route.substr(R::ContentPathPrefix.size()), req, res);
        else FailNotFound(res);
    } catch (const std::exception& e) {
        Log(std::string("request failed: ") + e.what());
        // The branch may have set a status or headers before it threw, so the answer starts
        // afresh. The exception's text goes to the log and the client gets a general message.
        res = HttpResponse{};
        Fail(res, 500, "Service error", "The service could not answer this request.");
    }
}

// The checks run in a fixed order: unknown route 404, wrong method 405, malformed key 404 or 400,
// and then 401 for a key that opens no account. The store is not asked until the address and
// method are known to fit.
void Service::HandleApi(std::string_view method, std::string_view route, const HttpRequest& req, HttpResponse& res) {
    if (route == R::LoginPath) {
        if (method != "POST") return FailMethod(res, "POST");
        return HandleSignIn(req, res);
    }

    size_t slash = route.find('/');
    if (slash == std::string_view::npos) return FailNotFound(res);
    // The name keeps its slash because the route constants include one.
    std::string_view name = route.substr(0, slash + 1);
    std::string_view allowed;
    // HEAD is listed for the sake of the Allow header; Dispatch has already turned it into GET by
    // the time of the check.
    if (name == R::AccountDataPath) allowed = "GET, HEAD, PUT";
    else if (name == R::StatusReportPath) allowed = "PUT";
    else if (name == R::ServerActionPath) allowed = "DELETE";
    else return FailNotFound(res);
    if (!MethodAllowed(allowed, method)) return FailMethod(res, allowed);

    std::string_view key = route.substr(slash + 1);
    // The key must be the one last segment: an empty key or a further slash makes it a different
    // address.
    if (key.empty() || key.find('/') != std::string_view::npos) return FailNotFound(res);
    if (key == "." || key == "..") return Fail(res, 400, "Bad request", "That is not an account key.");

    std::string accountKey(key);
    // Reading the account fetches the whole row by key hash in one lookup, while the writes below
    // need just the id.
    if (name == R::AccountDataPath && method == "GET") {
        std::optional<AccountInfo> account;
        // Text that cannot be a key is not hashed or looked up, and it gets the same 401 as a
        // well-formed key that is unknown.
        if (Credentials::LooksLikeAccountKey(accountKey))
            account = store_.AccountByKeyHash(Credentials::HashKey(accountKey));
        if (!account) return FailInvalidKey(res);
        return SetContent(res, AccountResponseText(accountKey, *account), JsonType);
    }
    std::optional<int64_t> accountId;
    if (Credentials::LooksLikeAccountKey(accountKey))
        accountId = store_.AccountIdForKeyHash(Credentials::HashKey(accountKey));
    if (!accountId) return FailInvalidKey(res);
    HandleKeyed(name, *accountId, req, res);
}

void Service::HandleSignIn(const HttpRequest& req, HttpResponse& res) {
    std::optional<json> body = ParseObject(req.body);
    std::string login;
    std::string password;
    // A missing Login or Password is no format error: it goes on as an empty string and is judged
    // like other credentials.
    if (!body || !ReadString(*body, "Login", login) || !ReadString(*body, "Password", password))
        return FailBadJson(res, "The sign-in request is not a LoginRequest record.");
    // ReadString made a copy, so the string inside the parsed body is wiped in place through a
    // reference.
    if (auto field = body->find("Password"); field != body->end() && field->is_string())
        Wipe(field->get_ref<std::string&>());

    // The throttle is asked before any hashing, so a refused attempt costs little. An admitted one
    // ends in one of three ways: Withdraw when the password could not be judged, Succeeded when it
    // matched, or neither when it was wrong, which leaves the attempt counted.
    if (std::optional<int> wait = throttle_.Admit(login, req.clientAddress)) {
        Wipe(password);
        return FailRetryLater(res, 429, *wait, "Too many sign-ins",
                              "Too many failed sign-ins; try again in " + std::to_string(*wait) + " s.");
    }
    // Being busy says nothing about the password, so the attempt is taken back and the client is
    // told to retry after 1 second.
    auto busy = [&] {
        throttle_.Withdraw(login, req.clientAddress);
        Wipe(password);
        FailRetryLater(res, 503, 1, "Service busy", "The service is busy; try again in a moment.");
    };
    // Stop has begun, so queued sign-ins leave here before the costly part.
    if (stopping_) return busy();
    // The wait for a hashing slot counts from when the request was read, queueing included.
    Credentials::Clock::time_point deadline = req.receivedAt + Credentials::HashSlotWait;
    bool accepted = false;
    std::optional<std::pair<int64_t, std::string>> found;
    try {
        found = store_.PasswordHashFor(login);
        // An unknown login is checked against a dummy hash, so it takes about as long as a wrong
        // password and ends in the same 401; neither the time nor the answer tells whether the
        // login exists.
        if (found) accepted = Credentials::VerifyPassword(password, found->second, deadline);
        else Credentials::VerifyAgainstDummy(password, options_.hashCost, deadline);
    } catch (const Credentials::HashSlotsBusy&) { return busy(); } catch (...) {
        // A store or hashing error is not the user's failure either; the attempt is withdrawn
        // before the exception goes on to Dispatch, which answers 500.
        throttle_.Withdraw(login, req.clientAddress);
        Wipe(password);
        throw;
    }
    Wipe(password);
    // accepted becomes true just where found holds a value, so past this line found can be
    // dereferenced.
    if (!accepted) return Fail(res, 401, R::SignInFailedHeading, R::SignInFailedDetail);
    throttle_.Succeeded(login, req.clientAddress);

    std::string accountKey = Credentials::NewAccountKey();
    // The store gets the hash of the key; the key itself leaves in this answer and cannot be read
    // back later.
    store_.AddKeyHash(found->first, Credentials::HashKey(accountKey));
    SetContent(res, AccountResponseText(accountKey, found->first), JsonType);
}

// Expects an account that has been resolved and a route and method that HandleApi has let through.
// The last branch has no test of its own, so a route added to HandleApi without a branch here
// would fall through and delete the stored record.
void Service::HandleKeyed(std::string_view routeName, int64_t accountId, const HttpRequest& req, HttpResponse& res) {
    if (routeName == R::AccountDataPath) {
        std::string_view record = req.body;
        // A UTF-8 byte order mark may open a document but not stand in the middle of one, and
        // AccountResponseText later puts this text inside a larger object.
        if (StartsWith(record, "\xEF\xBB\xBF")) record.remove_prefix(3);
        if (HasNul(record) || !DepthWithin(record, R::MaxJsonDepth))
            return FailBadJson(res, "The account data is not a JSON object.");
        // Read with the game's own record types: what the game could not read back is refused,
        // so a bad write can never lock the learner out, and what is stored is what was read.
        engine::JsonResult<lh::UserData> checked = engine::JsonUtility::FromJson<lh::UserData>(record);
        if (!checked) return FailBadJson(res, "The account data is not a UserData record (" + checked.error() + ").");
        store_.PutUserRecord(accountId, std::string(record));
        // Called after the store has taken the record, so a failed write throws past it. The view
        // points into the request body, so the callback must copy what it wants to keep.
        if (options_.userRecordSaved) options_.userRecordSaved(accountId, record);
        SetContent(res, R"({"Saved":true})", JsonType);
        return;
    }
    if (routeName == R::StatusReportPath) {
        std::optional<json> body = ParseObject(req.body);
        StatusReportRow report;
        // Missing fields keep the defaults of StatusReportRow, so "{}" is stored as a report too.
        if (!body || !ReadString(*body, "Id", report.Id) || !ReadBool(*body, "FirstFlag", report.FirstFlag) ||
            !ReadBool(*body, "SecondFlag", report.SecondFlag) || !ReadInt32(*body, "Value", report.Value))
            return FailBadJson(res, "The status report is not a StatusReport record.");
        store_.AddStatusReport(accountId, report);
        SetContent(res, R"({"Saved":true})", JsonType);
        return;
    }
    // The server action resets the learner's progress: the stored record goes, the account stays.
    store_.DeleteUserRecord(accountId);
    SetContent(res, std::string(R::ServerActionDoneText), TextType);
}

// For the sign-in, which knows just the id; the keyed GET already has the row and calls the other
// overload directly.
std::string Service::AccountResponseText(const std::string& accountKey, int64_t accountId) {
    std::optional<AccountInfo> account = store_.AccountById(accountId);
    if (!account) throw std::runtime_error("the account vanished during the request");
    return AccountResponseText(accountKey, *account);
}

std::string Service::AccountResponseText(const std::string& accountKey, const AccountInfo& account) {
    json courses = json::parse(account.CoursesJson, nullptr, false);
    // A course list that does not parse as an array is answered as an empty one, so damaged stored
    // text does not block the sign-in.
    if (!courses.is_array()) courses = json::array();
    ordered record = {{"Courses", courses}, {"Info", account.Info}};
    // A display name stored before names had to be UTF-8 must not make every sign-in fail.
    std::string recordText = record.dump(-1, ' ', false, json::error_handler_t::replace);
    // The stored record is spliced in as it was sent, so its text comes back byte for byte.
    if (account.UserRecord) {
        // The closing brace is cut off and put back after the new member:
        // {"Courses":[],"Info":"x"} becomes {"Courses":[],"Info":"x","User":{...}}. The leading
        // comma is right because the object already has members. The stored text is not parsed
        // again here, so the answer is valid JSON only if HandleKeyed's check came before the
        // write.
        recordText.pop_back();
        recordText += ",\"User\":" + *account.UserRecord + "}";
    }
    ordered envelope = {{"AccountKey", accountKey}, {"FullAccess", account.FullAccess}};
    std::string text = envelope.dump();
    // The envelope is opened in the same way to take the finished account text as its last member.
    text.pop_back();
    return text + ",\"Account\":" + recordText + "}";
}

void Service::HandlePage(std::string_view method, std::string_view title, HttpResponse& res) {
    if (method != "GET") return FailMethod(res, "GET, HEAD");
    SetContent(res, PageHtml(title), "text/html; charset=utf-8");
}

void Service::HandleContent(std::string_view method, std::string_view relativePath, const HttpRequest& req,
                            HttpResponse& res) {
    if (method != "GET") return FailMethod(res, "GET, HEAD");
    // The bare content prefix names no file, and folders are not listed.
    if (relativePath.empty()) return FailNotFound(res);
    // The path has been decoded already, so dots or slashes written as percent escapes are judged
    // as the characters they stand for.
    if (!ContentFolder::IsSafeRelativePath(relativePath))
        return Fail(res, 400, "Bad request", "That is not a content path.");
    std::optional<std::filesystem::path> file = content_.Resolve(relativePath);
    if (!file) return FailNotFound(res);
    std::error_code ec;
    // The error_code form does not throw, so a file that vanishes after Resolve gives a 404 rather
    // than a 500.
    uint64_t size = std::filesystem::file_size(*file, ec);
    if (ec) return FailNotFound(res);
    // Without validators of our own an If-Range cannot be judged, so such a request gets it all.
    std::optional<std::string_view> range = req.Header("If-Range") ? std::nullopt : req.Header("Range");
    ByteRange part = ByteRange::For(range, size);
    if (part.kind == ByteRange::Kind::Unsatisfiable) {
        res.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
        return Fail(res, 416, DefaultHeadingFor(416), DefaultDetailFor(416));
    }
    res.headers.emplace_back("Accept-Ranges", "bytes");
    if (part.kind == ByteRange::Kind::Partial) {
        res.status = 206;
        // The last position is inclusive, hence the minus one: the first 100 bytes of a 1000-byte
        // file give "bytes 0-99/1000". The numbers are unsigned, so a partial range must have a
        // length of at least 1.
        res.headers.emplace_back("Content-Range", "bytes " + std::to_string(part.first) + "-" +
                                                      std::to_string(part.first + part.length - 1) + "/" +
                                                      std::to_string(size));
    }
    res.contentType = ContentFolder::ContentTypeFor(*file);
    // The file's bytes are not read here; the HTTP layer sends the slice given by path, offset and
    // length, which keeps this branch short enough for the event loop.
    res.file = *file;
    res.fileOffset = part.first;
    res.fileLength = part.length;
}

} // namespace lh::server
