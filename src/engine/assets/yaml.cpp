/*
 * Turns the parser's events for the first document of a YAML text into a DataNode tree. Open lists
 * and maps wait on a stack, and each finished value goes through Add, which hands it to the
 * innermost open container or makes it the root. Anchored values are kept as copies for later
 * aliases.
 */
#include "engine/assets/yaml.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

namespace Velder {

namespace {

// Nodes keep a bare pointer to the file name. A set never moves its strings, and nothing is erased
// here, so the pointer stays valid for the whole run.
const char* Intern(const std::string& name) {
    // Files may be parsed on background threads.
    static auto& names = *new std::set<std::string>;
    static auto& mutex = *new std::mutex;
    const std::scoped_lock lock(mutex);
    return names.insert(name).first->c_str();
}

class TreeBuilder final : public YAML::EventHandler {
public:
    explicit TreeBuilder(const char* file) : _file(file) { root.file = file; }

    DataNode root;

private:
    struct OpenNode {
        DataNode node;
        YAML::anchor_t anchor;
        // Filled between a map's key and its value, and empty otherwise.
        std::optional<DataNode> key;
    };

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        Add(NewNode(DataNode::Kind::Null, mark), anchor);
    }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        // A container's anchor is recorded only when it closes, so an alias inside it, as in `&x
        // [*x]`, finds nothing yet.
        if (!_anchors.contains(anchor)) {
            NewNode(DataNode::Kind::Null, mark).Fail("a value cannot contain itself");
        }
        Add(_anchors[anchor], YAML::NullAnchor);
    }
    void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor, const std::string& text) override {
        DataNode node = NewNode(DataNode::Kind::Scalar, mark);
        node.text = text;
        Add(std::move(node), anchor);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        _open.push_back({NewNode(DataNode::Kind::List, mark), anchor});
    }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override {
        _open.push_back({NewNode(DataNode::Kind::Map, mark), anchor});
    }
    void OnSequenceEnd() override { Close(); }
    void OnMapEnd() override { Close(); }

    DataNode NewNode(DataNode::Kind kind, const YAML::Mark& mark) const {
        // The parser counts lines from 0, messages from 1.
        return {.kind = kind, .file = _file, .line = mark.line + 1};
    }

    void Close() {
        OpenNode closed = std::move(_open.back());
        // Popped before Add, which takes the last open node as the parent.
        _open.pop_back();
        ResolveMerge(closed.node);
        Add(std::move(closed.node), closed.anchor);
    }

    static void ResolveMerge(DataNode& map) {
        if (const DataNode* merge = map.Find("<<")) {
            // A copy, because the erase below destroys the merge node. The map's own keys win:
            // `<<` with a: 1 and b: 2, next to b: 3, gives a: 1, b: 3, with merged members first.
            std::vector<DataNode> members = merge->Members();
            std::erase_if(members, [&](const DataNode& member) { return map.Find(member.key) != nullptr; });
            std::erase_if(map.children, [](const DataNode& member) { return member.key == "<<"; });
            map.children.insert(map.children.begin(), members.begin(), members.end());
        }
    }

    void Add(DataNode node, YAML::anchor_t anchor) {
        if (anchor != YAML::NullAnchor) {
            _anchors[anchor] = node;
        }
        if (_open.empty()) {
            root = std::move(node);
            return;
        }
        OpenNode& parent = _open.back();
        if (parent.node.IsMap()) {
            // In a map, nodes arrive in turn as key and value; the first is only held until the
            // second comes.
            if (!parent.key) {
                parent.key = std::move(node);
                return;
            }
            node.key = parent.key->Text();
            // Errors then point at the key, even where its value starts on a later line.
            node.line = parent.key->line;
            parent.key.reset();
            if (parent.node.Find(node.key)) {
                node.Fail("this key stands twice");
            }
        }
        parent.node.children.push_back(std::move(node));
    }

    const char* _file;
    std::vector<OpenNode> _open;
    std::map<YAML::anchor_t, DataNode> _anchors;
};

} // namespace

DataNode ParseYaml(const std::string& text, const std::string& file) {
    std::istringstream stream(text);
    TreeBuilder builder(Intern(file));
    try {
        YAML::Parser(stream).HandleNextDocument(builder);
    } catch (const YAML::Exception& error) {
        // A syntax error is reported through Fail like any other data error, with the file and
        // line.
        DataNode{.file = builder.root.file, .line = error.mark.line + 1}.Fail(error.msg);
    }
    // The root is a member of the builder, so without the move the whole tree would be copied.
    return std::move(builder.root);
}

} // namespace Velder
