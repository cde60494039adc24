#include "host/social/social_web.h"

#include "host/messages/native_messages.h"
#include "host/transfer/web_request.h"

#include <array>
#include <cctype>
#include <memory>
#include <mutex>
#include <thread>

namespace Host::SocialWeb {
namespace {

std::mutex originMutex;
std::string origin;

std::string Encode(const Fields& fields) {
    std::string encoded;
    for (const auto& [name, value] : fields) {
        if (!encoded.empty()) {
            encoded += '&';
        }
        encoded += Escape(name) + '=' + Escape(value);
    }
    return encoded;
}

Answer Fetch(const std::string& method, const std::string& url, const std::string& body) {
    Answer answer;
    try {
        WebRequest request(url);
        request.Method = method;
        request.TimeoutMilliseconds = 20'000;
        if (method != "GET") {
            request.ContentType = "application/x-www-form-urlencoded";
        }
        request.Begin({reinterpret_cast<const std::uint8_t*>(body.data()), body.size()});
        const WebRequest::Status status = request.WaitUntilFinished();
        std::array<std::uint8_t, 16384> buffer{};
        for (std::size_t read; (read = request.Read(buffer)) > 0;) {
            answer.Body.append(reinterpret_cast<const char*>(buffer.data()), read);
        }
        if (status.failure) {
            answer.Error = *status.failure;
        } else if (!status.response) {
            answer.Error = "The service did not answer.";
        } else {
            answer.Status = status.response->StatusCode;
            if (answer.Status >= 400) {
                answer.Error = "The service refused the request (" + std::to_string(answer.Status) + ").";
            }
        }
    } catch (const std::exception& failure) {
        answer.Error = failure.what();
    }
    return answer;
}

} // namespace

void SetOrigin(std::string value) {
    const std::scoped_lock lock(originMutex);
    origin = std::move(value);
}

std::string Origin() {
    const std::scoped_lock lock(originMutex);
    return origin;
}

void Send(const std::string& method, const std::string& path, const Fields& fields,
          std::function<void(const Answer&)> answered) {
    const std::string base = Origin();
    if (base.empty()) {
        NativeMessages::Post([answered] { answered({"No social service can be reached from here.", 0, {}}); });
        return;
    }
    const std::string encoded = Encode(fields);
    std::string url = base + path;
    if (method == "GET" && !encoded.empty()) {
        url += (url.find('?') == std::string::npos ? '?' : '&') + encoded;
    }
    const std::string body = method == "GET" ? std::string() : encoded;
    // The answer holds the caller's handles, whose counts belong to the main thread: the request's thread only
    // passes it along by moving it, and never copies or destroys it.
    std::thread([method, url, body, answered = std::move(answered)]() mutable {
        Answer answer = Fetch(method, url, body);
        NativeMessages::Post([answered = std::move(answered), answer = std::move(answer)] { answered(answer); });
    }).detach();
}

std::string Escape(const std::string& text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const unsigned char character : text) {
        if (std::isalnum(character) || character == '-' || character == '_' || character == '.' || character == '~') {
            escaped += static_cast<char>(character);
        } else {
            escaped += '%';
            escaped += Hex[character >> 4];
            escaped += Hex[character & 0xf];
        }
    }
    return escaped;
}

} // namespace Host::SocialWeb
