// Binary records as peers and stored files hold them: counted lists, texts, byte arrays and numbers.
#include "framework/data/binary/system_binary_reader.h"
#include "framework/data/records/reader_extensions.h"
#include "framework/data/streams/memory_stream.h"

#include <exception>
#include <vector>

// Reads the input as a run of commands: one byte picks a kind of record, whose data comes from the
// bytes after it, until the stream ends or a read throws.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Tessaro::IO;
    SystemBinaryReader reader(Velder::Make<MemoryStream>(std::vector<std::uint8_t>(data, data + size)));
    try {
        while (!reader.Finished()) {
            // Gives 0 to 6, so the default case stands for 6 alone; a byte of 9 gives 2 and reads
            // a list of texts.
            switch (reader.ReadByte() % 7) {
            case 0:
                reader.ReadString();
                break;
            case 1:
                IReaderExtensions::ReadByteArray(reader);
                break;
            case 2:
                IReaderExtensions::ReadStringList(reader);
                break;
            case 3:
                IReaderExtensions::ReadInt32Array(reader);
                break;
            case 4:
                reader.ReadShortFloat();
                break;
            case 5:
                reader.ReadDouble();
                break;
            default:
                IReaderExtensions::ReadList(reader, [](IReader& item) { return item.ReadInt64(); });
                break;
            }
        }
    } catch (const std::exception&) {
    }
    // An exception is an accepted answer to malformed input, so the run still counts as a success.
    return 0;
}
