/*
 * Defines the channel through which a container and its bindings report their work, and a silent
 * implementation of it. The container takes a builder at construction and hands the same one to
 * each binding added to it, so callers can report without checking whether anything is recorded.
 * Tags travel as TagValue, which turns a missing tag into empty text.
 */
#pragma once

#include "framework/core/dependency/binding_key.h"
#include "framework/core/types/any.h"

namespace Tessaro::Dependency::Graph {

class DependencyGraph;

/// The tag of a key as the graph sees it: no tag is the empty one.
struct TagValue {
    TagValue() = default;
    // A null pointer is accepted and becomes the empty tag.
    TagValue(const char* text) : Text(text ? text : "") {}
    TagValue(std::string text) : Text(std::move(text)) {}
    // A key without a tag and a key with an empty tag therefore share one node in the graph.
    TagValue(const BindingTag& tag) : Text(tag.Text.value_or("")) {}

    bool operator==(const TagValue&) const = default;

    std::string Text;
};

/// Is told what a container and its bindings do.
class IDependencyGraphBuilder {
public:
    virtual ~IDependencyGraphBuilder() = default;

    virtual Velder::Ref<DependencyGraph> Graph() const = 0;
    /// Whether this builder records anything.
    virtual bool IsAvailable() const = 0;

    virtual void Bind(const Velder::Type& keyType, const Velder::Type& boundType, const TagValue& tag) = 0;
    virtual void Alias(const Velder::Type& fromType, const TagValue& fromTag, const Velder::Type& toType,
                       const TagValue& toTag) = 0;
    // UntypedComponentBinding shows the order: StartCreation before the instance is made, then
    // Resolve and Finalize with the result, and StartSetup later, when the pass is over.
    virtual void StartCreation(const Velder::Type& type, const TagValue& tag) = 0;
    virtual void StartSetup(const Velder::Type& type, const TagValue& tag) = 0;
    virtual void Finalize(const Velder::Type& type, const Any& instance) = 0;
    virtual void Finalize(const Velder::Type& type) = 0;
    virtual void Resolve(const Velder::Type& type, const TagValue& tag) = 0;

    // DependencyContainer::OnPhaseStart calls one of these three according to the phase, and
    // OnPhaseEnd calls EndPhase whichever it was.
    virtual void StartGlobalInstall() = 0;
    virtual void StartInstall() = 0;
    virtual void StartInitialization() = 0;
    virtual void EndPhase() = 0;
};

/// The builder of the running game, which records nothing.
class DependencyEmptyGraphBuilder : public Velder::Object, public IDependencyGraphBuilder {
public:
    // Null here, so check the result or IsAvailable before using the graph.
    Velder::Ref<DependencyGraph> Graph() const override { return nullptr; }
    bool IsAvailable() const override { return false; }

    void Bind(const Velder::Type&, const Velder::Type&, const TagValue&) override {}
    void Alias(const Velder::Type&, const TagValue&, const Velder::Type&, const TagValue&) override {}
    void StartCreation(const Velder::Type&, const TagValue&) override {}
    void StartSetup(const Velder::Type&, const TagValue&) override {}
    void Finalize(const Velder::Type&, const Any&) override {}
    void Finalize(const Velder::Type&) override {}
    void Resolve(const Velder::Type&, const TagValue&) override {}

    void StartGlobalInstall() override {}
    void StartInstall() override {}
    void StartInitialization() override {}
    void EndPhase() override {}
};

} // namespace Tessaro::Dependency::Graph
