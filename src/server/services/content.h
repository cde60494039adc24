#pragma once

#include "server/http/json.h"

namespace LocalServer {

struct Options;

/// What is the same for every player and comes from files: configuration, translations and asset packages.
class Content {
public:
    explicit Content(const Options& options) : _options(options) {}

    Json Configuration() const;
    Json NewPlayer() const;

    Response Serve(const Request& request) const;

private:
    Response Translation(const Request& request, const std::vector<std::string>& segments) const;
    Response Package(const Request& request) const;

    const Options& _options;
};

} // namespace LocalServer
