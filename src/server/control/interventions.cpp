/*
 * Stands between a request and the services, and decides whether the request waits, is answered by
 * a stored rule or is served normally. The public methods that misbehave add rules to one list,
 * and `Apply` first sits out a stall, then takes the first matching rule, then encodes whatever
 * answer results. One mutex guards the rules, the stall and the encoding.
 */
#include "server/control/interventions.h"

#include "server/http/json.h"

#include <algorithm>

namespace LocalServer {
namespace {

bool Matches(const std::string& path, const Request& request) {
    return path.empty() || path == request.path;
}

} // namespace

void Interventions::Answer(const std::string& path, Response response, int times) {
    Add({path, times, [response = std::move(response)](const auto&, const auto&) { return response; }});
}

void Interventions::Fail(const std::string& path, int status, int times) {
    Answer(path, {.status = status}, times);
}

void Interventions::Garble(const std::string& path, int times) {
    Answer(path, {.body = "<html><body>Bad gateway", .contentType = "text/html"}, times);
}

void Interventions::LoseAnswer(const std::string& path, int status, int times) {
    // Calling `serve` first makes the request take effect, although its answer is thrown away.
    Add({path, times, [status](const auto&, const auto& serve) {
             serve();
             return Response{.status = status};
         }});
}

void Interventions::CutOff(const std::string& path, int times) {
    Add({path, times, [](const auto&, const auto& serve) {
             Response response = serve();
             response.cutOff = true;
             return response;
         }});
}

void Interventions::RefusePackets(int times) {
    Add({"packet", times, [](const Request& request, const auto&) {
             std::string packetId = "0";
             try {
                 // `dump` writes the id as JSON text, so a numeric id 7 becomes the key "7".
                 packetId = Member(ParseObject(request.body), "pid").dump();
             } catch (const std::exception&) {
                 // A packet without its id is refused under none that the client sent.
             }
             Json answer;
             answer["packets"][packetId] = ErrorDocument(Status::BadRequest, "The packet is refused.");
             return JsonResponse(answer);
         }});
}

void Interventions::Add(Rule rule) {
    const std::scoped_lock lock(_mutex);
    // A rule stored with 0 would never run out: `TakeRule` would count it down to -1, which is
    // `Always`.
    if (rule.times != 0) {
        _rules.push_back(std::move(rule));
    }
}

void Interventions::Clear() {
    // Drops the rules only; a stall and the chosen encoding stay in force.
    const std::scoped_lock lock(_mutex);
    _rules.clear();
}

void Interventions::Stall(const std::string& path) {
    const std::scoped_lock lock(_mutex);
    _stalledPath = path;
}

void Interventions::Resume() {
    std::unique_lock lock(_mutex);
    _stalledPath.reset();
    _changed.notify_all();
    // The wait releases the mutex, which lets the held requests wake and finish one after another.
    _changed.wait(lock, [this] { return _held == 0; });
}

bool Interventions::IsStalled() const {
    const std::scoped_lock lock(_mutex);
    return _stalledPath.has_value();
}

void Interventions::SetEncoding(Encoding encoding) {
    const std::scoped_lock lock(_mutex);
    _encoding = encoding;
}

Response Interventions::Apply(const Request& request, const std::function<Response()>& serve) {
    // The lock is kept while the request is served, so requests pass one at a time, and `serve`
    // must not call back into this object. Only the wait below gives it up, which is how `Resume`
    // or a new rule gets in during a stall.
    std::unique_lock lock(_mutex);
    const auto isFree = [&] { return !_stalledPath || !Matches(*_stalledPath, request); };
    if (!isFree()) {
        ++_held;
        _changed.wait(lock, isFree);
        --_held;
        // `Resume` cannot go on before the lock is released, by when the request is carried out.
        _changed.notify_all();
    }
    // Taken after the wait, so a rule added during the stall also applies to a held request.
    const std::optional<Rule> rule = TakeRule(request);
    Response response = rule ? rule->answer(request, serve) : serve();
    Encode(response, _encoding, request);
    return response;
}

std::optional<Interventions::Rule> Interventions::TakeRule(const Request& request) {
    const auto found = std::ranges::find_if(_rules, [&](const Rule& rule) { return Matches(rule.path, request); });
    if (found == _rules.end()) {
        return std::nullopt;
    }
    // Copied before the count changes, since `erase` destroys the stored rule. With `times` 2, the
    // first match leaves 1 and the second removes the rule.
    Rule rule = *found;
    if (found->times != Always && --found->times == 0) {
        _rules.erase(found);
    }
    return rule;
}

} // namespace LocalServer
