#pragma once

#include "framework/data/storage/attr_storage.h"

#include <set>

namespace Tessaro::Attributes {

/// Keeps two storages filled with the same values, so that either is restored from the other. `From` is asked first,
/// and is put back as it was when a change fails in `To`.
///
/// A secret is kept in `To` alone, never in `From`: `From` is the player preferences, which anyone who copies the
/// game's files can read. `To` then holds it twice, as it is and sealed with its digest, so that a damaged copy is
/// told from a good one and restored from it. A secret that an older version left in `From` moves into `To` at its
/// first load.
class TransitionAttrStorage final : public Velder::Object, public IAttrStorage {
public:
    TransitionAttrStorage(Velder::Ref<IAttrStorage> from, Velder::Ref<IAttrStorage> to)
        : From(std::move(from)), To(std::move(to)) {}

    Velder::Ref<Attr> Load(const std::string& key) override;
    void Save(const std::string& key, const Velder::Ref<Attr>& tree) override;
    void Remove(const std::string& key) override;
    bool Has(const std::string& key) override;

    /// From now on the key's value is kept as a secret.
    void KeepSecret(const std::string& key) { _secrets.insert(key); }
    bool IsSecret(const std::string& key) const { return _secrets.contains(key); }
    /// The key under which `To` keeps a secret's sealed copy.
    static std::string SealedKey(const std::string& key) { return key + ".sealed"; }

    Velder::Ref<IAttrStorage> From;
    Velder::Ref<IAttrStorage> To;

private:
    Velder::Ref<Attr> LoadIfReadable(const std::string& key);
    void Restore(const std::string& key, const Velder::Ref<Attr>& old);

    Velder::Ref<Attr> LoadSecret(const std::string& key);
    void SaveSecret(const std::string& key, const Velder::Ref<Attr>& tree);
    void RemoveSecret(const std::string& key);
    /// Takes a secret that an older version kept in `From` out of it; gives its value when it could be moved.
    Velder::Ref<Attr> MoveSecretOutOfFrom(const std::string& key);
    /// The value of the sealed copy; none when it is missing or damaged.
    Velder::Ref<Attr> Unseal(const std::string& key);

    std::set<std::string> _secrets;
};

} // namespace Tessaro::Attributes
