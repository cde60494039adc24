#include "framework/data/json/config_stream_reader.h"

using namespace Velder;

namespace Tessaro::Attributes {

ConfigStreamReader::ConfigStreamReader(std::span<const std::uint8_t> bytes) : _reader(Make<JsonStreamReader>(bytes)) {}

ConfigStreamReader::ConfigStreamReader(std::string_view text) : _reader(Make<JsonStreamReader>(text)) {}

bool ConfigStreamReader::Read() {
    ++_counter;
    if (_readerFinished) {
        return _counter == KFirstWord;
    }
    if (_counter > KFourthWord && !_reader->Read()) {
        _readerFinished = true;
        _counter = 0;
    }
    return true;
}

StreamToken ConfigStreamReader::Token() const {
    if (_readerFinished) {
        return _counter <= KFirstWord ? StreamToken::ObjectEnd : StreamToken::None;
    }
    if (_counter == KFirstWord || _counter == KThirdWord) {
        return StreamToken::ObjectStart;
    }
    return _counter == KSecondWord || _counter == KFourthWord ? StreamToken::PropertyName : _reader->Token();
}

const StreamValue& ConfigStreamReader::Value() const {
    static const StreamValue gameData = std::string(KGameData);
    static const StreamValue config = std::string(KConfig);
    if (!_readerFinished && _counter == KSecondWord) {
        return gameData;
    }
    return !_readerFinished && _counter == KFourthWord ? config : _reader->Value();
}

} // namespace Tessaro::Attributes
