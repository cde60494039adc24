#include "framework/data/files/file_utils.h"

#include "engine/core/exception.h"
#include "framework/data/query/percent_encoding.h"
#include "host/transfer/web_request.h"

#include <array>

using namespace Velder;

namespace Tessaro::IO::FileUtils {

namespace {

constexpr std::string_view FileScheme = "file://";
constexpr int FirstErrorStatus = 400;

std::vector<std::uint8_t> Download(const std::string& url) {
    Host::WebRequest request(url);
    request.Begin();
    const Host::WebRequest::Status status = request.WaitUntilFinished();
    if (status.failure || !status.response) {
        throw IOException("Could not read '" + url + "': " + status.failure.value_or("no answer"));
    }
    // The body of an error page is not the file.
    if (status.response->StatusCode >= FirstErrorStatus) {
        throw IOException("Could not read '" + url + "': status " + std::to_string(status.response->StatusCode));
    }
    std::vector<std::uint8_t> body;
    std::array<std::uint8_t, 16 * 1024> chunk{};
    while (const std::size_t count = request.Read(chunk)) {
        body.insert(body.end(), chunk.begin(), chunk.begin() + count);
    }
    return body;
}

} // namespace

std::vector<std::uint8_t> ReadBytes(const std::string& url) {
    if (url.starts_with(FileScheme)) {
        return ReadAllBytes(Attributes::PercentEncoding::Decode(url.substr(FileScheme.size())));
    }
    try {
        return Download(url);
    } catch (const Host::WebException& error) {
        throw IOException("Could not read '" + url + "': " + error.what());
    }
}

bool OpenPath(const std::string& path) {
    try {
        ReadBytes(path);
        return true;
    } catch (const IOException&) {
        return false;
    }
}

} // namespace Tessaro::IO::FileUtils
