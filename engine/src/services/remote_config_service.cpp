/*
 * Fetches a JSON object of named integers from a web address or a local file, without holding up
 * the game's frames while it reads. Fetch runs ReadRemoteConfig on a worker thread, which leaves
 * its outcome in result_ under mutex_. BeginFrame picks it up and runs the callback on its own
 * thread. Failures travel the same way, as a RemoteFetch with an error text.
 */
#include "engine/services/remote_config_service.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/settings.h"
#include "services/curl_library.h"

namespace qv {
namespace {

// A source without one of these two lower-case prefixes is read as a file path.
bool IsAddress(const std::string& source) {
    return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

int64_t NowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The address as the log may show it: no user, password or query (they may carry an account token).
std::string Redacted(const std::string& source) {
    if (!IsAddress(source)) return source;
    // The query goes first. After the scheme, u:p@host/a?k=1 is shown as host/a.
    std::string shown = source.substr(0, source.find_first_of("?#"));
    const size_t scheme = shown.find("://") + 3;
    const size_t at = shown.find('@', scheme);
    // An "@" after the first slash belongs to the path and stays. Without a slash, find returns
    // npos, which is larger than any position.
    if (at != std::string::npos && at < shown.find('/', scheme)) shown.erase(scheme, at + 1 - scheme);
    return shown;
}

struct Download {
    std::string body;
    bool tooBig = false;
};

// Receives the body piece by piece. The limit is checked before appending, so body never grows
// beyond MAX_BYTES. Returning fewer bytes than were offered makes libcurl stop with a write error.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* d = static_cast<Download*>(user);
    const size_t n = size * count;
    if (d->body.size() + n > DesktopRemoteConfig::MAX_BYTES) {
        d->tooBig = true;
        return 0;  // ends the transfer
    }
    d->body.append(data, n);
    return n;
}

bool DownloadAddress(const std::string& url, long timeoutSeconds, std::string& body, std::string& error) {
    const CurlLibrary* http = CurlLibrary::Get(error);
    if (!http) return false;
    CURL* curl = http->easyInit();
    if (!curl) {
        error = "the http client did not start";
        return false;
    }
    Download d;
    http->setopt(curl, CURLOPT_URL, url.c_str());
    // Data only, over http(s) only, also after redirects; bounded in time and size.
    http->setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    http->setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    http->setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    http->setopt(curl, CURLOPT_MAXREDIRS, 3L);
    http->setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
    http->setopt(curl, CURLOPT_CONNECTTIMEOUT, timeoutSeconds);
    // Acts on a size the server declares; Collect counts the bytes that really arrive.
    http->setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(DesktopRemoteConfig::MAX_BYTES));
    // Keeps libcurl from using signals for its timeouts, which matters because this runs on a
    // worker thread.
    http->setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Without this, the page sent with a 404 would be taken for the configuration.
    http->setopt(curl, CURLOPT_FAILONERROR, 1L);
    http->setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    http->setopt(curl, CURLOPT_WRITEDATA, &d);
    const CURLcode code = http->perform(curl);
    http->cleanup(curl);
    // Tested before the general case, because a transfer stopped by Collect would otherwise be
    // reported as a mere write error.
    if (d.tooBig || code == CURLE_FILESIZE_EXCEEDED) {
        error = "the answer is larger than " + std::to_string(DesktopRemoteConfig::MAX_BYTES) + " bytes";
        return false;
    }
    if (code != CURLE_OK) {
        error = http->strerror(code);
        return false;
    }
    body = std::move(d.body);
    return true;
}

bool ReadFile(const std::string& path, std::string& body, std::string& error) {
    std::error_code ec;
    // The size is checked first so that an oversized file is not loaded into memory.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read it: " + ec.message();
        return false;
    }
    if (size > DesktopRemoteConfig::MAX_BYTES) {
        error = "the file is larger than " + std::to_string(DesktopRemoteConfig::MAX_BYTES) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        error = "cannot read it";
        return false;
    }
    return true;
}

}  // namespace

RemoteFetch ParseRemoteValues(const std::string& body, const std::string& source) {
    RemoteFetch r;
    r.source = Redacted(source);
    // With exceptions turned off, bad input gives a discarded value instead of throwing.
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        r.error = j.is_discarded() ? "it is not JSON" : "it is not a JSON object of named values";
        return r;
    }
    // One unusable value does not fail the fetch: a = 5, b = 2.5, c = "x" gives the value a and
    // puts b and c in ignored.
    for (const auto& [key, value] : j.items()) {
        // Integers only; unsigned ones beyond 64 bits and fractions are not what the game tunes with.
        if (value.is_number_integer() && !(value.is_number_unsigned() && value.get<uint64_t>() > INT64_MAX))
            r.values[key] = value.get<int64_t>();
        else
            r.ignored.push_back(key);
    }
    r.status = RemoteFetch::Status::Success;
    r.fetchTimeMillis = NowMillis();
    return r;
}

RemoteFetch ReadRemoteConfig(const std::string& source, long timeoutSeconds) {
    RemoteFetch failed;
    failed.source = Redacted(source);
    if (source.empty()) {
        failed.status = RemoteFetch::Status::NoSource;
        failed.error = "no remote configuration is set";
        return failed;
    }
    std::string body;
    // The reader writes its reason straight into failed.error, ready to be returned.
    const bool read = IsAddress(source) ? DownloadAddress(source, timeoutSeconds, body, failed.error)
                                        : ReadFile(source, body, failed.error);
    return read ? ParseRemoteValues(body, source) : failed;
}

DesktopRemoteConfig::DesktopRemoteConfig(std::string source) : source_(std::move(source)) {}

DesktopRemoteConfig::~DesktopRemoteConfig() {
    // Destroying a joinable std::thread ends the program, and the worker still uses this object. A
    // fetch in progress is therefore waited for.
    if (worker_.joinable()) worker_.join();
}

void DesktopRemoteConfig::Fetch(std::function<void(const RemoteFetch&)> onDone) {
    // Only one worker exists at a time, so a second Fetch blocks until the first has finished
    // reading.
    if (worker_.joinable()) worker_.join();
    onDone_ = std::move(onDone);
    worker_ = std::thread([this, source = source_] {
        // Read without the lock, so BeginFrame never waits for the download itself.
        RemoteFetch r = ReadRemoteConfig(source);
        std::lock_guard lock(mutex_);
        result_ = std::move(r);
    });
}

void DesktopRemoteConfig::BeginFrame(Engine&) {
    std::optional<RemoteFetch> done;
    {
        std::lock_guard lock(mutex_);
        done.swap(result_);
    }
    if (!done) return;
    // The result is already stored, so the worker is at its end and this wait is short.
    if (worker_.joinable()) worker_.join();
    // Moved out before the call and run without the lock, so the callback may itself call Fetch
    // and set a new onDone_.
    if (auto call = std::move(onDone_)) call(*done);
}

void InstallRemoteConfig(Engine& engine) {
    // The setting wins over the file. With neither, the source stays empty and a fetch reports
    // NoSource.
    std::string source = Setting("REMOTE_CONFIG_URL");
    if (source.empty()) {
        const std::string folder = UserDirectory("CONFIG");
        const std::string file = folder + "/remote_config.json";
        std::error_code ec;
        if (!folder.empty() && std::filesystem::exists(file, ec)) source = file;
    }
    engine.AddSystem(std::make_unique<DesktopRemoteConfig>(source));
}

}  // namespace qv
