/*
 * Coordinates two storages along one of two routes, chosen for each key by IsSecret. An ordinary
 * key is read from From with To as the fallback, and is written to both. A secret key lives in To
 * as a plain and a sealed copy, and whatever is found of it in From is moved over or dropped.
 * KeepSecret therefore has to be called before a key is first used, or its value takes the
 * ordinary route into From.
 */
#include "framework/data/storage/transition_attr_storage.h"

#include "engine/core/debug.h"
#include "framework/core/hashing/cryptography_utils.h"
#include "framework/data/attributes/serialization_exception.h"
#include "framework/data/json/json_attr_serializer.h"

using namespace Velder;

namespace Tessaro::Attributes {

namespace {

/// The value has been read, so a failed copy need not fail the load.
void Mirror(IAttrStorage& target, const std::string& key, const Ref<Attr>& value) {
    try {
        target.Save(key, value);
    } catch (const std::exception& error) {
        Debug::LogWarning("Could not mirror the stored value '" + key + "': " + error.what());
    }
}

// The digest covers the JSON text, not the tree in memory. The serializer must give the same text
// before storing and after loading, and a change to its output would make existing sealed copies
// count as damaged.
std::string Digest(const Ref<Attr>& tree) {
    return Utils::CryptographyUtils::GetHashSha256(JsonAttrSerializer().SerializeString(tree));
}

// Unseal looks for these same two names, so they have to change together.
Ref<Attr> Seal(const Ref<Attr>& tree) {
    return AttrDic::Of({{"value", tree}, {"digest", Digest(tree)}});
}

} // namespace

Ref<Attr> TransitionAttrStorage::Load(const std::string& key) {
    if (IsSecret(key)) {
        return LoadSecret(key);
    }
    // A hit is copied to To without comparing first, so loading an ordinary key also costs a write
    // there.
    if (const Ref<Attr> value = LoadIfReadable(key); !Attr::IsNullOrEmpty(value)) {
        Mirror(*To, key, value);
        return value;
    }
    // From had nothing usable, so this is the last source: a SerializationException from To goes
    // on to the caller.
    const Ref<Attr> value = To->Load(key);
    if (!Attr::IsNullOrEmpty(value)) {
        Mirror(*From, key, value);
    }
    return value;
}

void TransitionAttrStorage::Save(const std::string& key, const Ref<Attr>& tree) {
    if (IsSecret(key)) {
        SaveSecret(key, tree);
        return;
    }
    // Has to be read before the write replaces it. If From holds 1 and 2 is saved, a failure in To
    // makes Restore write 1 again before the exception goes on.
    const Ref<Attr> old = LoadIfReadable(key);
    From->Save(key, tree);
    try {
        To->Save(key, tree);
    } catch (const std::exception&) {
        Restore(key, old);
        throw;
    }
}

void TransitionAttrStorage::Remove(const std::string& key) {
    if (IsSecret(key)) {
        RemoveSecret(key);
        return;
    }
    // Kept for the case where To refuses. With From left empty and To still filled, the two would
    // disagree, and the next load would bring the value back from To.
    const Ref<Attr> old = LoadIfReadable(key);
    From->Remove(key);
    try {
        To->Remove(key);
    } catch (const std::exception&) {
        Restore(key, old);
        throw;
    }
}

bool TransitionAttrStorage::Has(const std::string& key) {
    // A secret whose sealed copy alone is left still counts, because LoadSecret can restore it
    // from there. Damaged values count as present too.
    return From->Has(key) || To->Has(key) || (IsSecret(key) && To->Has(SealedKey(key)));
}

// A damaged value counts as missing, or it could neither be overwritten nor restored from the other storage.
Ref<Attr> TransitionAttrStorage::LoadIfReadable(const std::string& key) {
    try {
        return From->Load(key);
    } catch (const SerializationException&) {
        return nullptr;
    }
}

// A null or empty old value means there was nothing usable to put back, so the key is removed
// instead of saved as empty.
void TransitionAttrStorage::Restore(const std::string& key, const Ref<Attr>& old) {
    if (Attr::IsNullOrEmpty(old)) {
        From->Remove(key);
    } else {
        From->Save(key, old);
    }
}

// Asks From first, then the sealed copy, then the plain one. With 5 in the plain copy and an
// intact 7 in the sealed one, 7 is returned and written over the 5; with a broken seal, 5 is
// returned and sealed anew.
Ref<Attr> TransitionAttrStorage::LoadSecret(const std::string& key) {
    if (const Ref<Attr> moved = MoveSecretOutOfFrom(key)) {
        return moved;
    }
    Ref<Attr> value;
    std::exception_ptr damage;
    try {
        value = To->Load(key);
    } catch (const SerializationException&) {
        // Held back because the sealed copy may still supply the value; it is thrown again further
        // down if that fails.
        damage = std::current_exception();
    }
    if (const Ref<Attr> sealed = Unseal(key); !Attr::IsNullOrEmpty(sealed)) {
        // The plain value is still null if its load threw, so this one comparison covers a damaged
        // copy as well as an outdated one.
        if (!Attr::AreEqual(value, sealed)) {
            Debug::LogWarning("The stored value '" + key +
                              "' was damaged or lost, and is restored from its sealed copy");
            Mirror(*To, key, sealed);
        }
        return sealed;
    }
    if (damage) {
        Debug::LogWarning("The stored value '" + key + "' is damaged, and so is its sealed copy or it has none");
        std::rethrow_exception(damage);
    }
    if (!Attr::IsNullOrEmpty(value)) {
        // A value kept before there were sealed copies has none yet.
        if (To->Has(SealedKey(key))) {
            Debug::LogWarning("The sealed copy of the stored value '" + key + "' was damaged, and is sealed again");
        }
        Mirror(*To, SealedKey(key), Seal(value));
    }
    return value;
}

void TransitionAttrStorage::SaveSecret(const std::string& key, const Ref<Attr>& tree) {
    // The sealed copy is written first, because a load believes it over the plain one: a write that fails after it
    // leaves the new value to be restored from it, where the other order would bring back the value before.
    To->Save(SealedKey(key), Seal(tree));
    To->Save(key, tree);
    // Reached after both writes to To have succeeded. If either throws, the copy in From stays,
    // which is what MoveSecretOutOfFrom relies on.
    if (From->Has(key)) {
        From->Remove(key);
    }
}

// All three places have to be cleared: LoadSecret would restore the value from a sealed copy left
// behind, and would move a leftover in From back into To.
void TransitionAttrStorage::RemoveSecret(const std::string& key) {
    To->Remove(key);
    To->Remove(SealedKey(key));
    if (From->Has(key)) {
        From->Remove(key);
    }
}

Ref<Attr> TransitionAttrStorage::MoveSecretOutOfFrom(const std::string& key) {
    if (!From->Has(key)) {
        return nullptr;
    }
    const Ref<Attr> value = LoadIfReadable(key);
    if (Attr::IsNullOrEmpty(value)) {
        // An empty or unreadable leftover holds nothing to move. Null then sends LoadSecret on to
        // the copies in To.
        From->Remove(key);
        return nullptr;
    }
    try {
        // This overwrites both copies in To, so a readable value in From wins over what To held.
        SaveSecret(key, value);
    } catch (const std::exception& error) {
        // Until it can move, it stays where it is, or the player would lose it.
        Debug::LogWarning("Could not move the stored value '" + key + "' into the key store: " + error.what());
    }
    // Returned even when the move failed, so the load still succeeds and the next one tries the
    // move again.
    return value;
}

Ref<Attr> TransitionAttrStorage::Unseal(const std::string& key) {
    try {
        const Ref<Attr> sealed = To->Load(SealedKey(key));
        if (!sealed || !sealed->IsDic()) {
            return nullptr;
        }
        const Ref<Attr> value = sealed->AsDic()->Get("value");
        const Ref<Attr> digest = sealed->AsDic()->Get("digest");
        // The digest is computed afresh from the loaded value and compared with the stored one. An
        // empty value is refused before that, so it never counts as a usable copy.
        const bool intact = !Attr::IsNullOrEmpty(value) && digest->IsValue() && digest->ToString() == Digest(value);
        return intact ? value : nullptr;
    } catch (const SerializationException&) {
        return nullptr;
    }
}

} // namespace Tessaro::Attributes
