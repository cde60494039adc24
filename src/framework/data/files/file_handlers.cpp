#include "framework/data/files/file_handlers.h"

#include "framework/data/binary/system_binary_reader.h"
#include "framework/data/binary/system_binary_writer.h"

using namespace Velder;

namespace Tessaro::IO {

const Ref<IReader>& ReadHandler::Reader() {
    if (!_reader) {
        _reader = Make<SystemBinaryReader>(_stream);
    }
    return _reader;
}

const Ref<IWriter>& WriteHandler::Writer() {
    if (!_writer) {
        _writer = Make<SystemBinaryWriter>(_stream);
    }
    return _writer;
}

} // namespace Tessaro::IO
