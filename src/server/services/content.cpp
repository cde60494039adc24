/*
 * Answers GET and HEAD requests from files named by the options, which are read anew for each
 * request, so an edited file shows at the next one. Serve splits the path into checked segments
 * and picks a handler by their number and names. Files and legal pages end in Served, which adds
 * an entity tag and answers 304 when the client already has the same content. Whatever matches no
 * handler or file is refused as not found.
 */
#include "server/services/content.h"

#include "server/options.h"
#include "server/storage/secrets.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace LocalServer {
namespace {

constexpr std::size_t EntityTagLength = 24;
constexpr std::array<std::string_view, 3> LegalPages = {"privacy", "legal", "eula"};
constexpr std::string_view LegalPagePlace = "<!-- page -->";
/// The frame is written in English; a page in another language names its own in the frame's place of this.
constexpr std::string_view FrameLanguage = R"(lang="en")";
/// The languages that the legal pages are written in besides English, each in NAME.LANGUAGE.html.
constexpr std::array<std::string_view, 1> LegalPageTranslations = {"es"};

// Being noreturn, it can end a function that must return a value, as it does in Serve.
[[noreturn]] void NotFound() {
    throw Refusal(Status::NotFound, "There is no such file.");
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::error_code error;
    // With an error code passed, a path that cannot be examined counts as no file instead of
    // throwing. A folder is turned down here too.
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    const std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << file.rdbuf();
    return std::move(content).str();
}

Json ReadDocument(const std::string& path) {
    if (path.empty()) {
        // An unset path means an empty document, while a path that is set must lead to a JSON
        // object.
        return Json::object();
    }
    // With exceptions off, bad JSON gives a discarded value, which is not an object. A missing
    // file is parsed as empty text and so ends in the same error.
    Json document = Json::parse(ReadFile(path).value_or(""), nullptr, false);
    if (!document.is_object()) {
        throw std::runtime_error(path + " is missing or does not hold a JSON object.");
    }
    return document;
}

/// Refuses any path that could lead out of the folder that it is looked up in.
std::vector<std::string> SafeSegments(const std::string& path) {
    std::vector<std::string> segments;
    std::istringstream stream(path);
    for (std::string segment; std::getline(stream, segment, '/');) {
        if (segment == ".." || segment.find('\0') != std::string::npos) {
            NotFound();
        }
        // Empty segments are dropped, so "/a//b/" gives "a" and "b", and the counts in Serve
        // disregard extra slashes.
        if (!segment.empty()) {
            segments.push_back(segment);
        }
    }
    return segments;
}

std::string ReadServedFile(const std::string& directory, const std::string& name) {
    // Without this test an unset directory would turn the name into a path from the root of the
    // file system.
    std::optional<std::string> content = directory.empty() ? std::nullopt : ReadFile(directory + "/" + name);
    if (!content) {
        NotFound();
    }
    return std::move(*content);
}

Response Served(const Request& request, std::string content, const char* contentType) {
    // The tag comes from the content alone, so it changes when the file does and survives a
    // restart. The quotes are part of it, and the client's header must equal it whole.
    const std::string tag = '"' + Digest(content).substr(0, EntityTagLength) + '"';
    if (request.Header("if-none-match") == tag) {
        return {.status = Status::NotModified, .headers = {{"Etag", tag}}};
    }
    return {.body = std::move(content), .contentType = contentType, .headers = {{"Etag", tag}}};
}

Response ServeFile(const Request& request, const std::string& directory, const std::string& name,
                   const char* contentType) {
    return Served(request, ReadServedFile(directory, name), contentType);
}

/// The language of Accept-Language ("es-ES,es;q=0.9,en;q=0.8") that the reader prefers most among English and the
/// translations: the highest weight wins, and the earlier of two equal ones. English where none is named.
std::string PreferredLegalLanguage(const std::string& acceptLanguage) {
    std::string best = "en";
    double bestWeight = 0;
    std::istringstream entries(acceptLanguage);
    for (std::string entry; std::getline(entries, entry, ',');) {
        std::erase_if(entry, [](unsigned char c) { return std::isspace(c) != 0; });
        std::string tag = entry.substr(0, entry.find(';'));
        std::ranges::transform(tag, tag.begin(), [](unsigned char c) { return std::tolower(c); });
        // Only the part before the first hyphen counts: "es-ES" is lowered to "es-es" and then cut
        // to "es".
        const std::string language = tag.substr(0, tag.find('-'));
        double weight = 1;
        if (const std::size_t q = entry.find(";q="); q != std::string::npos) {
            // Read as the standard writes it, whatever the process's locale says of decimal points.
            const char* first = entry.data() + q + 3;
            if (std::from_chars(first, entry.data() + entry.size(), weight).ec != std::errc{}) {
                // An unreadable weight becomes 0, which can never beat bestWeight, so the entry is
                // passed over.
                weight = 0;
            }
        }
        const bool known =
            language == "en" || std::ranges::find(LegalPageTranslations, language) != LegalPageTranslations.end();
        // For "es;q=0.5,en;q=0.8", es wins first with 0.5 and en then replaces it with 0.8. The
        // strict comparison keeps the earlier of two equal weights and rules out a language
        // weighted 0.
        if (known && weight > bestWeight) {
            best = language;
            bestWeight = weight;
        }
    }
    return best;
}

/// Each page holds its own text; the frame around it is shared. A reader whose browser prefers a language that the
/// page is written in reads it in that language, at the same address.
Response ServeLegalPage(const Request& request, const std::string& directory, const std::string& name) {
    std::string frame = ReadServedFile(directory, "frame.html");
    const std::size_t place = frame.find(LegalPagePlace);
    if (place == std::string::npos) {
        NotFound();
    }
    std::string language = PreferredLegalLanguage(request.Header("accept-language"));
    std::optional<std::string> page;
    if (language != "en") {
        page = ReadFile(directory + "/" + name + "." + language + ".html");
    }
    // This covers both an English reader and a translation that has no file; the language is set
    // back so that the header and the frame name what is really served.
    if (!page) {
        language = "en";
        page = ReadServedFile(directory, name + ".html");
    }
    // The place was found in the untouched frame, so the page goes in before any other replacement
    // can shift it.
    frame.replace(place, LegalPagePlace.size(), *page);
    if (const std::size_t lang = frame.find(FrameLanguage); lang != std::string::npos) {
        frame.replace(lang, FrameLanguage.size(), R"(lang=")" + language + '"');
    }
    // The tag is made from the finished page, so each language's text has its own, and a change to
    // the frame changes it too.
    Response response = Served(request, std::move(frame), "text/html; charset=utf-8");
    response.headers["Content-Language"] = language;
    // One address has several texts, so a cache must keep them apart by the language asked for. A
    // 304 answer carries both headers as well.
    response.headers["Vary"] = "Accept-Language";
    return response;
}

} // namespace

Json Content::Configuration() const {
    return ReadDocument(_options.configPath);
}

Json Content::NewPlayer() const {
    return ReadDocument(_options.newPlayerPath);
}

Response Content::Serve(const Request& request) const {
    if (request.method != "GET" && request.method != "HEAD") {
        NotFound();
    }
    // This has to run before the package branch, which looks up the raw path and relies on ".."
    // having been refused here.
    const std::vector<std::string> segments = SafeSegments(request.path);
    if (request.path.starts_with(std::string(PackagesRoot) + "/")) {
        return Package(request);
    }
    if (segments.size() == 1 && std::ranges::find(LegalPages, segments[0]) != LegalPages.end()) {
        return ServeLegalPage(request, _options.legalDirectory, segments[0]);
    }
    if (segments.size() == 5 && segments[0] == "deploy") {
        return Translation(request, segments);
    }
    // The product and the environment in segments 1 and 3 are not looked at: each pair gets the
    // same configuration.
    if (segments.size() == 5 && segments[0] == "products" && segments[2] == "envs" && segments[4] == "download") {
        return JsonResponse(Configuration());
    }
    NotFound();
}

/// The path is /deploy/<project>/<platform>/<environment>/<project>_<platform>_<language>_<environment>_<key>.json.
Response Content::Translation(const Request& request, const std::vector<std::string>& segments) const {
    const std::string& file = segments[4];
    const std::string prefix = segments[1] + "_" + segments[2] + "_";
    const std::string environment = "_" + segments[3] + "_";
    // For /deploy/game/ios/live/game_ios_es_live_k1.json the prefix "game_ios_" has 9 characters
    // and "_live_" is found at 11. The language is then the 2 characters from 9, "es", and the key
    // file starts at 11 + 6 = 17, "k1.json". Searching from the prefix's end keeps the language's
    // length from going negative.
    const std::size_t languageEnd = file.find(environment, prefix.size());
    if (!file.starts_with(prefix) || languageEnd == std::string::npos || !file.ends_with(".json")) {
        NotFound();
    }
    const std::string keyFile = file.substr(languageEnd + environment.size());
    // With no key in the options, any key in the name is accepted.
    if (!_options.translationsKey.empty() && Digest(keyFile) != Digest(_options.translationsKey + ".json")) {
        throw Refusal(Status::Forbidden, "The translations key is wrong.");
    }
    const std::string language = file.substr(prefix.size(), languageEnd - prefix.size());
    return ServeFile(request, _options.translationsDirectory, language + ".json", "application/json");
}

Response Content::Package(const Request& request) const {
    // The 1 skips the slash after the root, which Serve has already checked for, and leaves a path
    // relative to the packages folder that may include subfolders.
    return ServeFile(request, _options.packagesDirectory, request.path.substr(PackagesRoot.size() + 1),
                     "application/octet-stream");
}

} // namespace LocalServer
