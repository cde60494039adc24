#pragma once

#include "framework/data/storage/attr_storage.h"

namespace Tessaro::Attributes {

/// Keeps two storages filled with the same values, so that either is restored from the other. `From` is asked first,
/// and is put back as it was when a change fails in `To`.
class TransitionAttrStorage final : public Velder::Object, public IAttrStorage {
public:
    TransitionAttrStorage(Velder::Ref<IAttrStorage> from, Velder::Ref<IAttrStorage> to)
        : From(std::move(from)), To(std::move(to)) {}

    Velder::Ref<Attr> Load(const std::string& key) override;
    void Save(const std::string& key, const Velder::Ref<Attr>& tree) override;
    void Remove(const std::string& key) override;
    bool Has(const std::string& key) override;

    Velder::Ref<IAttrStorage> From;
    Velder::Ref<IAttrStorage> To;

private:
    Velder::Ref<Attr> LoadIfReadable(const std::string& key);
    void Restore(const std::string& key, const Velder::Ref<Attr>& old);
};

} // namespace Tessaro::Attributes
