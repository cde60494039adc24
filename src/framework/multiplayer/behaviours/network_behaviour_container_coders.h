/*
 * Turns behaviour containers into records and back, whole or as the difference between two states.
 * Both directions first have the container pair its behaviours with the codes registered here,
 * then pass each entry through a scratch stream owned by the coder, framed by its length. A whole
 * record is a count and the entries; a difference puts a flag before each entry and ends with the
 * codes that are gone. Writer and reader must register the same classes under the same codes, and
 * a difference must be read into a container that matches the old state.
 */
#pragma once

#include "engine/core/delegate.h"
#include "framework/data/binary/system_binary_reader.h"
#include "framework/data/binary/system_binary_writer.h"
#include "framework/data/records/typed_read_parser.h"
#include "framework/data/records/typed_write_serializer.h"
#include "framework/data/streams/memory_stream.h"
#include "framework/multiplayer/behaviours/network_behaviour_container.h"

#include <exception>

namespace Tessaro::Multiplayer {

/// A behaviour entry that could not be read. The reason is kept as `Inner`.
class BehaviourParseException final : public Velder::Exception {
public:
    // `std::to_string` widens the byte to an integer, so code 7 shows as "7" and not as a control
    // character.
    BehaviourParseException(std::uint8_t code, std::exception_ptr inner)
        : Velder::Exception("Failed parsing the behaviour with code: " + std::to_string(code)),
          Inner(std::move(inner)) {}

    // Keeps the original exception with its own type; `std::rethrow_exception` brings it back.
    std::exception_ptr Inner;
};

using BehaviourExceptionHandler = Velder::Delegate<void(const BehaviourParseException&)>;

namespace Detail {

/// The bytes of one behaviour entry are staged here, so that each travels behind its length.
constexpr std::size_t ScratchCapacity = 65536;

inline Velder::Ref<IO::MemoryStream> MakeScratch() {
    const auto stream = Velder::Make<IO::MemoryStream>();
    stream->Reserve(ScratchCapacity);
    return stream;
}

} // namespace Detail

/// Writes the behaviours of a container that have a wire code, whole or as differences. Every entry is its code and
/// body behind an int32 length, so that a reader can step over what it does not know.
template <class Behaviour>
class NetworkBehaviourContainerSerializer final
    : public Velder::Object,
      public IO::IDiffWriteSerializer<Velder::Ref<NetworkBehaviourContainer<Behaviour>>> {
public:
    using Container = NetworkBehaviourContainer<Behaviour>;
    using Item = Velder::Ref<Container>;
    using IO::IDiffWriteSerializer<Item>::Serialize;

    // A class that is not registered gets no code in `Classify`, so its behaviours are left out of
    // the record without an error.
    template <class T>
    void Register(std::uint8_t type, Velder::Ref<IO::IDiffWriteSerializer<Velder::Ref<T>>> serializer) {
        _serializer.template Register<T>(type, std::move(serializer));
    }

    // Leaves the bits untouched: a difference carries its own flags, and the `dirty` argument of
    // the other methods is ignored too.
    void Compare(const Item&, const Item&, IO::Bitset&) override {}

    void Serialize(const Item& newObj, IO::IWriter& writer) override {
        Classify(*newObj);
        writer.Write(static_cast<std::int32_t>(newObj->SerializableBehaviours().size()));
        for (std::size_t index = 0; index < newObj->SerializableBehaviours().size(); ++index) {
            Stage([&](IO::IWriter& scratch) {
                _serializer.SerializeTyped(newObj->SerializableBehaviours()[index],
                                           *newObj->SerializableBehavioursTypes()[index], scratch);
            });
            WriteStaged(writer);
        }
    }

    // Old and new behaviours are matched by code, not by position. With old codes 1, 2 and new
    // codes 2, 3 the record holds count 2, entry 2 flagged true and written against its old state,
    // entry 3 flagged false and written whole, then removed count 1 and the byte 1.
    void Serialize(const Item& newObj, const Item& oldObj, IO::IWriter& writer, IO::Bitset* /*dirty*/) override {
        Classify(*newObj);
        // The old container needs its own pass, since its code list is what decides which entries
        // existed and which codes were removed.
        Classify(*oldObj);
        const auto& oldCodes = oldObj->SerializersCodes();
        writer.Write(static_cast<std::int32_t>(newObj->SerializableBehaviours().size()));
        for (std::size_t index = 0; index < newObj->SerializableBehaviours().size(); ++index) {
            const auto& b = newObj->SerializableBehaviours()[index];
            const auto& type = *newObj->SerializableBehavioursTypes()[index];
            const auto found = std::ranges::find(oldCodes, newObj->SerializersCodes()[index]);
            const bool existed = found != oldCodes.end();
            Stage([&](IO::IWriter& scratch) {
                if (existed) {
                    const auto oldIndex = static_cast<std::size_t>(found - oldCodes.begin());
                    _serializer.SerializeTyped(b, type, oldObj->SerializableBehaviours()[oldIndex],
                                               *oldObj->SerializableBehavioursTypes()[oldIndex], scratch);
                } else {
                    _serializer.SerializeTyped(b, type, scratch);
                }
            });
            // The flag stays outside the length frame, because the reader takes it before it
            // stages the entry. Writing it after staging means that a serializer that throws
            // leaves no part of its entry in `writer`.
            writer.Write(existed);
            WriteStaged(writer);
        }
        std::vector<std::uint8_t> removed;
        for (const std::uint8_t code : oldCodes) {
            if (std::ranges::find(newObj->SerializersCodes(), code) == newObj->SerializersCodes().end()) {
                removed.push_back(code);
            }
        }
        writer.Write(static_cast<std::int32_t>(removed.size()));
        for (const std::uint8_t code : removed) {
            writer.Write(code);
        }
    }

private:
    // Refills the container's own lists from this coder's registry. They reflect whichever coder
    // classified last, so this has to run before the lists are used.
    void Classify(Container& container) {
        container.ComputeSerializableBehaviours(
            [this](const Velder::Type& type) { return _serializer.FindCode(type); });
    }

    // Each call wipes the entry before it, so `WriteStaged` must follow before the next one. A
    // behaviour's serializer must not call back into this same instance, or it would erase the
    // entry being built.
    template <class Write>
    void Stage(Write write) {
        _memStream->SetLength(0);
        _memStream->SetPosition(0);
        write(_scratchWriter);
    }

    void WriteStaged(IO::IWriter& writer) {
        // The length counts the code byte as well: a 6-byte body goes out as the int32 7 followed
        // by 7 bytes.
        const auto bytes = _memStream->GetBuffer();
        writer.Write(static_cast<std::int32_t>(bytes.size()));
        writer.Write(bytes, 0, static_cast<int>(bytes.size()));
    }

    IO::TypedDiffWriteSerializer<Behaviour> _serializer;
    // Declared before the writer, which is built from it; members are initialised in order of
    // declaration.
    Velder::Ref<IO::MemoryStream> _memStream = Detail::MakeScratch();
    IO::SystemBinaryWriter _scratchWriter{_memStream};
};

/// Reads what `NetworkBehaviourContainerSerializer` writes. An entry that fails to read is reported and skipped; the
/// entries after it are still read, since each is framed by its length.
template <class Behaviour>
class NetworkBehaviourContainerParser final
    : public Velder::Object,
      public IO::IDiffReadParser<Velder::Ref<NetworkBehaviourContainer<Behaviour>>> {
public:
    using Container = NetworkBehaviourContainer<Behaviour>;
    using Item = Velder::Ref<Container>;
    using IO::IDiffReadParser<Item>::Parse;

    /// Without a handler, a failed entry ends the read with the exception.
    explicit NetworkBehaviourContainerParser(BehaviourExceptionHandler handleException = nullptr)
        : _handleException(std::move(handleException)) {}

    template <class T>
    void Register(std::uint8_t type, Velder::Ref<IO::IDiffReadParser<Velder::Ref<T>>> parser) {
        _behaviourParser.template Register<T>(type, std::move(parser));
    }

    // Matches the writer, which sets no dirty bits for a container.
    int GetDirtyBitsSize(const Item&) override { return 0; }

    Item Parse(IO::IReader& reader) override {
        const auto container = Velder::Make<Container>();
        for (int count = reader.ReadInt32(); count > 0; --count) {
            // Outside the `try` on purpose: a broken frame must end the read even when a handler
            // is set, while a failure inside a complete frame costs only that entry.
            Stage(reader);
            // Stays 0 in the report when even the code byte cannot be read, as in an entry of
            // length 0.
            std::uint8_t code = 0;
            try {
                code = _scratchReader.ReadByte();
                Velder::Ref<Behaviour> b;
                // An unknown code answers false. Its body is left unread in the scratch stream,
                // and the next `Stage` discards it.
                if (_behaviourParser.TryParse(code, _scratchReader, b)) {
                    container->Add(b);
                }
            } catch (const std::exception&) {
                ReportHandledException(std::current_exception(), code);
            }
        }
        return container;
    }

    // Changes `obj` in place and returns the same container, so entries applied before an
    // exception ends the read remain applied.
    Item Parse(const Item& obj, IO::IReader& reader, IO::Bitset* /*dirty*/) override {
        Classify(*obj);
        for (int count = reader.ReadInt32(); count > 0; --count) {
            const bool existed = reader.ReadBoolean();
            Stage(reader);
            std::uint8_t code = 0;
            try {
                code = _scratchReader.ReadByte();
                ReadEntry(*obj, existed, code);
            } catch (const std::exception&) {
                ReportHandledException(std::current_exception(), code);
            }
        }
        for (int count = reader.ReadInt32(); count > 0; --count) {
            const std::uint8_t code = reader.ReadByte();
            const auto& codes = obj->SerializersCodes();
            // Searched afresh for each code, because `Remove` also takes the behaviour out of
            // these lists and shifts the indices after it. A code that is not held is passed over.
            if (const auto found = std::ranges::find(codes, code); found != codes.end()) {
                obj->Remove(obj->SerializableBehaviours()[static_cast<std::size_t>(found - codes.begin())]);
            }
        }
        return obj;
    }

    // Call it from within a `catch` block, where `std::current_exception` still has the reason.
    // When the handler returns, the caller goes on with the next entry; an exception thrown by the
    // handler ends the read.
    void ReportHandledException(std::exception_ptr e, std::uint8_t code) {
        const BehaviourParseException wrapper(code, std::move(e));
        if (!_handleException) {
            throw wrapper;
        }
        _handleException(wrapper);
    }

private:
    void Classify(Container& container) {
        container.ComputeSerializableBehaviours(
            [this](const Velder::Type& type) { return _behaviourParser.FindCode(type); });
    }

    void ReadEntry(Container& obj, bool existed, std::uint8_t code) {
        Velder::Ref<Behaviour> b;
        if (!existed) {
            if (_behaviourParser.TryParse(code, _scratchReader, b)) {
                obj.Add(b);
            }
            return;
        }
        const auto& codes = obj.SerializersCodes();
        // A difference needs a base to apply to, so an entry for a code that this side does not
        // hold is dropped whole.
        if (const auto found = std::ranges::find(codes, code); found != codes.end()) {
            const auto& previous = obj.SerializableBehaviours()[static_cast<std::size_t>(found - codes.begin())];
            // The result in `b` is not put back into the container, so a registered parser has to
            // update `previous` itself for the change to show.
            _behaviourParser.TryParse(code, previous, _scratchReader, b);
        }
    }

    /// Copies the next length-framed entry into the scratch stream. A length that the record cannot hold ends the
    /// read: nothing after it could be found.
    void Stage(IO::IReader& reader) {
        const std::int32_t length = reader.ReadInt32();
        // A negative length never reaches `ReadBytes`. With a length of 12 and only 5 bytes
        // returned, the sizes differ and the check below throws.
        const auto bytes = length < 0 ? std::vector<std::uint8_t>() : reader.ReadBytes(length);
        if (length < 0 || static_cast<std::int32_t>(bytes.size()) != length) {
            throw Velder::EndOfStreamException("A behaviour entry is longer than its record.");
        }
        _memStream->SetLength(0);
        _memStream->SetPosition(0);
        _memStream->Write(bytes);
        // Writing moved the position to the end; without the rewind the reader would start behind
        // the code byte.
        _memStream->SetPosition(0);
    }

    IO::TypedDiffReadParser<Behaviour> _behaviourParser;
    // Shared by all entries of this parser and read through `_scratchReader`, so it has to be
    // declared first.
    Velder::Ref<IO::MemoryStream> _memStream = Detail::MakeScratch();
    IO::SystemBinaryReader _scratchReader{_memStream};
    BehaviourExceptionHandler _handleException;
};

} // namespace Tessaro::Multiplayer
