#pragma once

#include "framework/data/json/json_stream_reader.h"

namespace Tessaro::Attributes {

/// Makes a bare configuration document read like a login answer: {"game_data": {"config": document}}.
class ConfigStreamReader final : public Velder::Object, public IStreamReader {
public:
    static constexpr std::string_view KGameData = "game_data";
    static constexpr std::string_view KConfig = "config";

    explicit ConfigStreamReader(std::span<const std::uint8_t> bytes);
    explicit ConfigStreamReader(std::string_view text);

    StreamToken Token() const override;
    bool Read() override;
    const StreamValue& Value() const override;

private:
    static constexpr int KFirstWord = 1;
    static constexpr int KSecondWord = 2;
    static constexpr int KThirdWord = 3;
    static constexpr int KFourthWord = 4;

    Velder::Ref<IStreamReader> _reader;
    /// Counts the opening tokens and then, from zero again, the closing ones.
    int _counter = 0;
    bool _readerFinished = false;
};

} // namespace Tessaro::Attributes
