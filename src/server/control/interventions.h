#pragma once

#include "server/http/encoding.h"
#include "server/http/message.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace LocalServer {

/// The ways in which a test can make the server misbehave.
/// A path is one as `Request` has it, such as "user/login"; the empty path means every request.
class Interventions {
public:
    static constexpr int Always = -1;

    /// Answers in place of the services. Answers for one path are used in the order given.
    void Answer(const std::string& path, Response response, int times = 1);
    void Fail(const std::string& path, int status, int times = 1);
    /// Answers 200 with a body that is no answer of the services, as a proxy's page would be.
    void Garble(const std::string& path, int times = 1);
    /// Carries the request out, but answers with the status, as when the real answer is lost on its way.
    void LoseAnswer(const std::string& path, int status, int times = 1);
    /// Carries the request out and closes the connection half-way through the answer.
    void CutOff(const std::string& path, int times = 1);
    /// Refuses packets whole without carrying them out: the answer holds an error under the packet's id, as a
    /// backend answers one that it takes none of.
    void RefusePackets(int times = 1);
    /// Forgets the answers that are not used up.
    void Clear();

    /// Accepts requests and stays silent.
    void Stall(const std::string& path = {});
    /// Ends the stall and returns once the requests that it held are carried out.
    void Resume();
    bool IsStalled() const;

    void SetEncoding(Encoding encoding);

    /// Produces the answer to a request; `serve` gives the one that the services would.
    Response Apply(const Request& request, const std::function<Response()>& serve);

private:
    struct Rule {
        std::string path;
        int times = 1;
        std::function<Response(const Request& request, const std::function<Response()>& serve)> answer;
    };

    void Add(Rule rule);
    std::optional<Rule> TakeRule(const Request& request);

    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<Rule> _rules;
    std::optional<std::string> _stalledPath;
    int _held = 0;
    Encoding _encoding = Encoding::Plain;
};

} // namespace LocalServer
