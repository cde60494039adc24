#include "game/meta/loading/game_loader.h"

#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/core/files.h"
#include "engine/core/text/format.h"
#include "framework/backend/login/i_login_data.h"
#include "framework/backend/sync/commands/sync_command.h"
#include "framework/backend/sync/i_command_queue.h"
#include "framework/core/hashing/cryptography_utils.h"
#include "framework/data/attributes/attr_utils.h"
#include "framework/data/files/file_utils.h"
#include "framework/data/files/paths_manager.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/data/json/json_attr_serializer.h"
#include "game/meta/analytics/track_manager.h"
#include "game/meta/economy/resources/resource_parsers.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/model/parsing/game_parser.h"
#include "game/meta/model/parsing/player_parser.h"
#include "game/meta/model/player_model.h"
#include "game/meta/news/news_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <utility>

using namespace Velder;
using namespace Tessaro::Attributes;
using namespace Tessaro::IO;

namespace {

constexpr int NoLevel = -1;
/// The device's own key for the reports of won levels' ends that have not reached the backend.
constexpr const char* UnsentLevelEndsKey = "unsent_level_ends";
/// The device's own key for a copy that holds changes which the backend has not taken yet. It lists the marks
/// (`StateMark`) of the states that the backend may hold: the one that those changes were made over, where the device
/// knew it, then those sent since whose answer has not come.
constexpr const char* UnsyncedKey = "unsynced";
/// The device's own key for the messages removed from the inbox, as a gift claimed, whose removal the backend has not
/// confirmed.
constexpr const char* RemovedMessagesKey = "removed_messages";
/// The device's own key for those of the removed messages whose payment is in a state that the backend took.
constexpr const char* PaidRemovalsKey = "paid_removed_messages";

std::string PathOf(const std::string& name) {
    return Format("{0}/{1}.json", PathsManager::AppPersistentDataPath(), name);
}

/// The keys that only the device's copy holds, beside the player's state.
constexpr std::array DeviceOwnKeys = {UnsyncedKey, UnsentLevelEndsKey, RemovedMessagesKey, PaidRemovalsKey};
/// How many states sent without an answer the device's copy names, beside the one that the backend was known to hold.
constexpr std::size_t MostUnansweredStates = 8;

/// How a state's numbers are written in its mark.
enum class Numbers {
    /// As they travel: a float or double as the writer writes it and the reader gives it back, an integer as its
    /// digits.
    AsSent,
    /// As this device wrote a float in the marks that it kept before they were written as they travel.
    AsFloats,
};

/// A number's text keeps the same through the writer, the backend and the reader, whatever kind of number it is on
/// the way: 15 significant digits, as the writer puts a float or a double and as a double read back prints again;
/// "0.0", 0 and negative zero alike read "0", and a double that holds a whole number reads as that integer's digits.
/// A number that the writer can only write as null reads as a null does.
std::string LeafText(const AttrValue& leaf, Numbers numbers) {
    switch (leaf.AttrValueType) {
    case AttrValueType::STRING:
        return "\"" + leaf.ToString() + "\"";
    case AttrValueType::FLOAT:
    case AttrValueType::DOUBLE:
        if (!std::isfinite(leaf.ToDouble())) {
            return AttrEmpty().ToString();
        }
        return numbers == Numbers::AsFloats ? ToText(leaf.ToFloat()) : ToText(leaf.ToDouble());
    default:
        return leaf.ToString();
    }
}

void AppendCanonical(const Attr& node, Numbers numbers, std::string& text) {
    if (node.IsDic()) {
        const AttrDic& dic = static_cast<const AttrDic&>(node);
        std::vector<std::string> keys = dic.Keys();
        std::ranges::sort(keys);
        text += '{';
        for (const std::string& key : keys) {
            text += key;
            text += ':';
            AppendCanonical(*dic.Get(key), numbers, text);
            text += ',';
        }
        text += '}';
    } else if (node.IsList()) {
        const AttrList& list = static_cast<const AttrList&>(node);
        text += '[';
        for (int index = 0; index < list.Count(); ++index) {
            AppendCanonical(*list.Get(index), numbers, text);
            text += ',';
        }
        text += ']';
    } else {
        text += LeafText(static_cast<const AttrValue&>(node), numbers);
    }
}

/// Names a player's state by its content, whatever the order of its keys and the kinds of its numbers: the same state
/// that the device sent and the backend gives back at the next login has the same mark.
std::string StateMark(const Attr& state, Numbers numbers = Numbers::AsSent) {
    Ref<Attr> player = state.Clone();
    if (player->IsDic()) {
        for (const char* key : DeviceOwnKeys) {
            player->AsDic()->Remove(key);
        }
    }
    std::string text;
    AppendCanonical(*player, numbers, text);
    return Tessaro::Utils::CryptographyUtils::GetHashSha256(text);
}

/// The dictionary that the file holds, none when it is missing or holds another kind of value; throws when it cannot
/// be read or parsed.
Ref<Attr> ParseDocument(const std::string& path) {
    const Ref<Attr> document =
        FileUtils::ExistsFile(path) ? JsonAttrParser().ParseString(FileUtils::ReadAllText(path)) : nullptr;
    return document && document->IsDic() ? document : nullptr;
}

/// Empty for a file that is missing, blank or damaged.
Ref<Attr> ReadDocument(const std::string& path) {
    try {
        return ParseDocument(path);
    } catch (const Exception& problem) {
        Debug::LogWarning(Format("Ignored the damaged file {0}: {1}", path, problem.what()));
        return nullptr;
    }
}

Ref<Attr> ReadBuiltIn(const std::string& resource) {
    return JsonAttrParser().ParseString(Resources::Load<TextAsset>(resource)->text);
}

/// Says whether there was a document that the parser accepted.
template <class Parser>
bool TryParse(const Parser& parser, const Ref<Attr>& document) {
    try {
        return document && parser->Parse(document);
    } catch (const Exception& problem) {
        Debug::LogWarning(Format("Ignored a local copy that cannot be read: {0}", problem.what()));
        return false;
    }
}

} // namespace

GameLoader::GameLoader(std::string jsonGameResource, std::string jsonPlayerResource, Parser<GameModel> gameParser,
                       Parser<ConfigModel> configParser, Parser<PlayerModel> playerParser,
                       PlayerSerializer playerSerializer, Weak<GameModel> gameModel,
                       Weak<Tessaro::Login::ILoginData> loginData,
                       Weak<Tessaro::ServerSync::ICommandQueue> commandQueue)
    : _jsonGameResource(std::move(jsonGameResource)),
      _jsonPlayerResource(std::move(jsonPlayerResource)),
      _gameParser(gameParser),
      _configParser(configParser),
      _playerParser(playerParser),
      _playerSerializer(playerSerializer),
      _gameModel(gameModel),
      _loginData(loginData),
      _commandQueue(commandQueue) {}

std::string GameLoader::PlayerJsonPath() const {
    return PathOf(_jsonPlayerResource);
}

std::string GameLoader::GameJsonPath() const {
    return PathOf(_jsonGameResource);
}

std::string GameLoader::HeldSpacePath() const {
    return Format("{0}/{1}.reserve", PathsManager::AppPersistentDataPath(), _jsonPlayerResource);
}

std::string GameLoader::ResolutionsJsonPath() const {
    return PathOf(GameParser::AttrKeyABResolutions);
}

std::optional<std::string> GameLoader::KeptMap(const std::string& directory) {
    const std::string path = Format("{0}/{1}.json", directory, GameParser::AttrKeyABResolutions);
    try {
        const Ref<Attr> kept = ParseDocument(path);
        if (!kept) {
            return std::nullopt;
        }
        GameModel::ABResolutions resolutions;
        GameParser::ParseResolutions(kept, resolutions);
        if (resolutions.Core == "narrative" || resolutions.Core == "dragons") {
            return resolutions.Core;
        }
    } catch (const Exception&) {
        // The load that follows sets a damaged copy aside and says so.
    }
    return std::nullopt;
}

LocalCopy GameLoader::CopyAt(const std::string& path) const {
    return path == PlayerJsonPath() ? LocalCopy::Player : LocalCopy::Game;
}

bool GameLoader::IsSavingFailing(LocalCopy copy) const {
    return std::ranges::any_of(_failingPaths, [&](const std::string& path) { return CopyAt(path) == copy; });
}

/// A full disk must not keep the player's state from the backend, nor the game from starting.
void GameLoader::WriteDocument(const std::string& path, const Ref<Attr>& document) {
    const std::string text = JsonAttrSerializer().SerializeString(document);
    const bool player = path == PlayerJsonPath();
    try {
        if (player) {
            WritePlayerFile(text);
        } else {
            FileUtils::WriteAllText(path, text);
        }
        _failingPaths.erase(path);
        if (player) {
            _unwrittenPlayer.reset();
        }
    } catch (const IOException& problem) {
        if (player) {
            _unwrittenPlayer = text;
        }
        // Each file is told of once: a copy that failed at load, such as the configuration's, which is written only
        // then, must not hide a later failure of the player's.
        const LocalCopy copy = CopyAt(path);
        const bool copyWasFailing = IsSavingFailing(copy);
        if (!_failingPaths.insert(path).second) {
            return;
        }
        // Some refusals, such as a read-only file's, do not name the file.
        std::string reason = problem.what();
        if (reason.find(path) == std::string::npos) {
            reason = path + ": " + reason;
        }
        if (!reason.ends_with('.')) {
            reason += '.';
        }
        if (copy == LocalCopy::Player) {
            Debug::LogError(Format("Progress could not be saved on this device. {0} Until it can be written, nothing "
                                   "more is saved there.",
                                   reason));
        } else {
            Debug::LogError(Format("Game data could not be saved on this device. {0} Until it can be written, an "
                                   "offline start reads an older copy.",
                                   reason));
        }
        // The configuration and the A/B answers are one loss to the player, told once.
        if (!copyWasFailing) {
            SavingFailed.Raise(copy);
        }
    }
}

void GameLoader::WritePlayerFile(const std::string& text) {
    try {
        FileUtils::WriteAllText(PlayerJsonPath(), text);
        _drawingOnHeldSpace = false;
    } catch (const Files::WriteRefused& problem) {
        // Twice the copy's blocks, since its draft stands beside the old one until it replaces it, and a block more:
        // what the copy grows by, and what other files take meanwhile, come out of the rest.
        const std::uintmax_t blocks = (text.size() + kDiskBlock - 1) / kDiskBlock;
        if (!problem.IsForWantOfSpace() || !Files::GiveBackHeldSpace(HeldSpacePath(), (2 * blocks + 1) * kDiskBlock)) {
            throw;
        }
        FileUtils::WriteAllText(PlayerJsonPath(), text);
        if (!std::exchange(_drawingOnHeldSpace, true)) {
            Debug::LogWarning(Format("The progress was saved in the room held back for it on this device. {0}. Until "
                                     "space is freed there, the next saves take what is left of that room.",
                                     problem.what()));
        }
    }
}

void GameLoader::HoldSpaceForProgress() {
    // A level won on a disk that fills later must not live in this run alone: the room for its save is taken now,
    // and what a save took of it is taken again once the disk has room.
    const std::string path = HeldSpacePath();
    Files::SetAsideUnreadable(path, "no room for the progress could be held in it");
    try {
        Files::HoldSpace(path, kSpaceHeldForProgress);
        _heldSpaceRefused = false;
    } catch (const Files::WriteRefused& problem) {
        // A full disk keeps what it held, and a save that meets it says so then. Any other refusal, as of a read-only
        // file, means a save on a full disk is lost, which the player would otherwise learn only then.
        if (!problem.IsForWantOfSpace() && !std::exchange(_heldSpaceRefused, true)) {
            Debug::LogWarning(
                Format("No room is held back for the progress on this device. {0}. Progress won while the "
                       "disk is full will not be kept on it.",
                       problem.what()));
        }
    }
}

Ref<GameModel> GameLoader::Load(const Ref<Attr>& data) {
    // A folder or an unreadable file in place of a local document would fail every save of it, at every start.
    for (const std::string& path : {PlayerJsonPath(), GameJsonPath(), ResolutionsJsonPath()}) {
        Files::SetAsideUnreadable(path);
    }
    HoldSpaceForProgress();
    // What is loaded now holds the won level if the device kept it, or the backend has it already.
    _wonLevel.reset();
    _unsentLevelEnds.clear();
    _acknowledgedSnapshot.reset();
    _backendStates.clear();
    _lastSent.reset();
    _removedMessages.clear();
    _paidRemovals.clear();
    _removalsSent.clear();
    _savedSnapshot = nullptr;
    _holdsAnotherPlayer = data && _loginData && _loginData->IsReadOnly();
    if (data) {
        const Ref<AttrDic> game = data->AsDic();
        _gameParser->Parse(game);
        SaveLocalGame(game->Get(GameParser::AttrKeyConfig));
        if (!_holdsAnotherPlayer) {
            WriteDocument(ResolutionsJsonPath(), game->Get(GameParser::AttrKeyABResolutions)->AsDic());
            LoadPlayerModel(game->Get(kUser));
        }
    } else {
        LoadConfigModel();
        LoadPlayerModel(nullptr);
    }
    return _gameModel->Init();
}

void GameLoader::LoadConfigModel() {
    if (const Ref<Attr> resolutions = ReadDocument(ResolutionsJsonPath())) {
        GameParser::ParseResolutions(resolutions, *_gameModel->ABResults);
    }
    if (!TryParse(_configParser, ReadDocument(GameJsonPath()))) {
        _configParser->Parse(ReadBuiltIn(_jsonGameResource));
    }
}

void GameLoader::LoadPlayerModel(const Ref<Attr>& serverPlayer) {
    const PlayerModel& player = *_gameModel->Player;
    const Ref<Attr> local =
        _unwrittenPlayer ? JsonAttrParser().ParseString(*_unwrittenPlayer) : ReadDocument(PlayerJsonPath());
    const int localLevel = local ? local->AsDic()->GetValue("level")->ToInt() : NoLevel;
    // What the device did at the server's level while the backend could not take it, such as coins collected or a
    // life lost with the server away, would be lost to the server's older state. It wins only over the very state that
    // it was made over: a server that has changed since, as by a purchase on another device, holds what it lacks.
    // A state that it sent, whose answer was lost, counts too: what it did after that state is still lacking.
    const bool marked = local && local->AsDic()->ContainsKey(UnsyncedKey);
    std::vector<std::string> unsyncedOver;
    if (marked) {
        for (const Ref<Attr>& mark : local->AsDic()->Get(UnsyncedKey)->AsList()) {
            unsyncedOver.push_back(mark->ToString());
        }
    }
    const std::string serverState = serverPlayer ? StateMark(*serverPlayer) : "";
    // A copy kept by an earlier version may name the states that it sent with their floats written short.
    const std::string serverStateAsFloats = serverPlayer ? StateMark(*serverPlayer, Numbers::AsFloats) : "";
    const bool unsynced = serverPlayer && std::ranges::any_of(unsyncedOver, [&](const std::string& mark) {
                              return mark == serverState || mark == serverStateAsFloats;
                          });
    const bool deviceWins =
        serverPlayer ? (localLevel > player.Level || (unsynced && localLevel == player.Level)) && !player.Forced
                     : localLevel > NoLevel;
    if (serverPlayer) {
        _backendStates = {serverState};
    } else if (local) {
        // Offline, the copy names what the backend may hold, or is itself what it holds when it has no mark.
        _backendStates = marked ? unsyncedOver : std::vector{StateMark(*local)};
    }
    if (deviceWins && TryParse(_playerParser, local)) {
        for (const Ref<Attr>& report : local->AsDic()->Get(UnsentLevelEndsKey)->AsList()) {
            if (report->IsDic()) {
                _unsentLevelEnds.push_back(report->AsDic());
            }
        }
        TakeRemovedMessages(*local->AsDic(), serverPlayer != nullptr);
        // A purchase on another device since, which the backend took, is not in the device's state: it is paid into
        // it. The copy is left as it was; the next save holds the goods, and until then a start does the same again.
        TakeOrdersOf(serverPlayer);
        return;
    }
    if (!serverPlayer) {
        _playerParser->Parse(ReadBuiltIn(_jsonPlayerResource));
        return;
    }
    // A copy with no mark holds what the backend took, gifts paid among it: their removals still hold over the
    // server's state, unless the server forces one of its own. A marked copy holds such gifts too, among changes that
    // the server's state lacks: another device's change since, which wins, was made over their payment.
    if (local && !player.Forced) {
        TakeRemovedMessages(*local->AsDic(), true, marked);
        if (!marked) {
            _paidRemovals.insert(_removedMessages.begin(), _removedMessages.end());
        }
    }
    if (deviceWins) {
        // The failed attempt has overwritten some of the server's state.
        _playerParser->Parse(serverPlayer);
    }
    // A purchase that the device was granted, whose goods the backend's state lacks, as when another device's state
    // overwrote the one that held them, is paid into the server's state. The device's copy holds that at once, marked
    // as made over the server's state, so that a start before it is sent wins with it.
    if (!player.Forced && TakeOrdersOf(local)) {
        _acknowledgedSnapshot = serverPlayer->GetHashCode();
        SaveKeptPlayer();
        return;
    }
    if (_removedMessages.empty()) {
        SaveLocalPlayer(serverPlayer);
        return;
    }
    // The server's state is what the backend holds; the removals stay with it until they are sent again.
    _acknowledgedSnapshot = serverPlayer->GetHashCode();
    _savedSnapshot = serverPlayer;
    SaveLocalPlayer(DeviceCopy(serverPlayer));
}

bool GameLoader::TakeOrdersOf(const Ref<Attr>& state) {
    bool taken = false;
    for (const PlayerModel::GrantedOrder& order : PlayerParser::ParseGrantedOrders(state)) {
        // A gift whose message this login still lists is not taken as far as the backend knows, as when it refused the
        // packet that carried it: the inbox offers it again, and pays it then.
        if (IsGiftStillListed(order.OrderId)) {
            continue;
        }
        if (_gameModel->Player->TakeOrder(order)) {
            Debug::Log(Format("The goods of the order {0} ({1}), which another copy of the player was granted, are "
                              "paid into this one.",
                              order.OrderId, order.ProductId));
            taken = true;
        }
    }
    return taken;
}

bool GameLoader::IsGiftStillListed(const std::string& orderId) const {
    const std::string gifts = PlayerModel::GiftOrderId("");
    if (!orderId.starts_with(gifts)) {
        return false;
    }
    const std::string message = orderId.substr(gifts.size());
    const Ref<NewsModel> news = _gameModel->News;
    // The removals that the device's copy still holds are of messages that this login lists.
    return (news && news->GetItemModelById(message)) ||
           std::ranges::find(_removedMessages, message) != _removedMessages.end();
}

void GameLoader::SaveLocalGame(const Ref<Attr>& data) {
    WriteDocument(GameJsonPath(), data);
}

void GameLoader::SaveLocalPlayer(const Ref<Attr>& data) {
    if (!_holdsAnotherPlayer) {
        WriteDocument(PlayerJsonPath(), data);
    }
}

void GameLoader::SetLocalPlayerAside() {
    _holdsAnotherPlayer = true;
    _unwrittenPlayer.reset();
    if (FileUtils::ExistsFile(PlayerJsonPath())) {
        FileUtils::CopyFile(PlayerJsonPath(), PathOf(_jsonPlayerResource + ".previous"), true);
        FileUtils::DeleteFile(PlayerJsonPath());
    }
}

void GameLoader::DeleteLocalGame() {
    _unwrittenPlayer.reset();
    for (const std::string& path : {PlayerJsonPath(), GameJsonPath(), ResolutionsJsonPath()}) {
        FileUtils::DeleteFile(path);
    }
}

Ref<Attr> GameLoader::OnAutoSync() {
    // Before the first load the model is empty, and saving that would wipe the player.
    if (!_gameModel->Player->Resources) {
        return nullptr;
    }
    const Ref<Attr> snapshot = _playerSerializer->Serialize(_gameModel->Player);
    // The queue sends a state only when it differs from the last one that it took.
    if (const int hash = snapshot->GetHashCode(); hash != std::exchange(_lastSent, hash)) {
        _backendStates.push_back(StateMark(*snapshot));
        if (_backendStates.size() > MostUnansweredStates + 1) {
            _backendStates.erase(_backendStates.begin() + 1);
        }
        // Every message removed by now has been paid into this state.
        std::vector<std::string> unpaid;
        std::ranges::copy_if(_removedMessages, std::back_inserter(unpaid),
                             [&](const std::string& id) { return !_paidRemovals.contains(id); });
        _removalsSent.emplace_back(hash, std::move(unpaid));
        if (_removalsSent.size() > MostUnansweredStates) {
            _removalsSent.erase(_removalsSent.begin());
        }
    }
    _savedSnapshot = snapshot;
    ++_snapshotsTaken;
    SaveLocalPlayer(DeviceCopy(snapshot));
    return snapshot;
}

void GameLoader::SaveKeptPlayer() {
    if (_gameModel->Player->Resources) {
        _savedSnapshot = _playerSerializer->Serialize(_gameModel->Player);
        SaveLocalPlayer(DeviceCopy(_savedSnapshot));
    }
}

void GameLoader::SaveLastSnapshotAgain() {
    if (_savedSnapshot) {
        SaveLocalPlayer(DeviceCopy(_savedSnapshot));
    }
}

void GameLoader::KeepWonLevel(int level, const ResourcePool& rewards, std::optional<LevelEnd> end) {
    _wonLevel = WonLevel{level, rewards.Clone(), std::move(end)};
    SaveKeptPlayer();
}

void GameLoader::LevelEndRecorded(const Ref<AttrDic>& report) {
    if (_wonLevel) {
        _wonLevel->end.reset();
    }
    if (report) {
        _unsentLevelEnds.push_back(report);
        if (_unsentLevelEnds.size() > kMostUnsentLevelEnds) {
            _unsentLevelEnds.erase(_unsentLevelEnds.begin());
        }
    }
    SaveKeptPlayer();
}

void GameLoader::LevelEndSent(const std::string& attempt) {
    if (std::erase_if(_unsentLevelEnds,
                      [&](const Ref<AttrDic>& report) { return TrackManager::LevelEndAttempt(report) == attempt; })) {
        SaveKeptPlayer();
    }
}

void GameLoader::ForgetUnsentLevelEnds() {
    if (!_unsentLevelEnds.empty()) {
        _unsentLevelEnds.clear();
        SaveKeptPlayer();
    }
}

void GameLoader::ForgetWonLevel() {
    // A win that is given up, as by a quit, must not stay in the device's copy either.
    if (std::exchange(_wonLevel, std::nullopt)) {
        SaveKeptPlayer();
    }
}

void GameLoader::TakeRemovedMessages(const AttrDic& local, bool fromLogin, bool paidOnly) {
    const Ref<NewsModel> news = _gameModel->News;
    std::set<std::string> paid;
    for (const Ref<Attr>& id : local.Get(PaidRemovalsKey)->AsList()) {
        paid.insert(id->ToString());
    }
    for (const Ref<Attr>& id : local.Get(RemovedMessagesKey)->AsList()) {
        const std::string message = id->ToString();
        if (paidOnly && !paid.contains(message)) {
            continue;
        }
        // A login that no longer lists the message has had its removal already.
        if (fromLogin && !(news && news->GetItemModelById(message))) {
            continue;
        }
        if (news) {
            news->RemoveItemById(message);
        }
        _removedMessages.push_back(message);
        if (paid.contains(message)) {
            _paidRemovals.insert(message);
        }
    }
}

void GameLoader::MessageRemoved(const std::string& id) {
    // Kept with the next save of the player, which holds what the message paid too: a copy saved now, before the
    // payment, would let a start from it take the message away unpaid.
    if (std::ranges::find(_removedMessages, id) == _removedMessages.end()) {
        _removedMessages.push_back(id);
    }
}

void GameLoader::MessageRemovalSent(const std::string& id) {
    _paidRemovals.erase(id);
    if (std::erase(_removedMessages, id) > 0) {
        SaveKeptPlayer();
    }
}

void GameLoader::OnCommandResponse(const Ref<Tessaro::ServerSync::Command>& command, const Ref<Attr>& response) {
    if (command->Name != "sync") {
        return;
    }
    const Ref<AttrDic> arguments =
        command->Arguments && command->Arguments->IsDic() ? command->Arguments->AsDic() : nullptr;
    if (!arguments || arguments->GetValue("key")->ToString() != Tessaro::ServerSync::SyncCommand::DefaultKey) {
        return;
    }
    const Ref<Attr> state = arguments->Get("value");
    const std::string answered = StateMark(*state);
    if (AttrUtils::GetError(response)) {
        // The backend keeps what it had. Were the copy to name that as what its changes were made over, every next
        // start would put them over it again and send them again, to be refused again.
        if (const auto at = std::ranges::find(_backendStates, answered); at != _backendStates.end()) {
            _backendStates.erase(_backendStates.begin(), at + 1);
        } else {
            _backendStates.clear();
        }
        SaveLastSnapshotAgain();
        return;
    }
    _acknowledgedSnapshot = state->GetHashCode();
    // The states sent after it may have reached the backend too.
    if (const auto at = std::ranges::find(_backendStates, answered); at != _backendStates.end()) {
        _backendStates.erase(_backendStates.begin(), at);
    } else {
        _backendStates = {answered};
    }
    // The gifts paid by the time that it was sent are paid on the backend, whether or not their removal reached it.
    bool newlyPaid = false;
    if (const auto sent =
            std::ranges::find(_removalsSent, *_acknowledgedSnapshot, &std::pair<int, std::vector<std::string>>::first);
        sent != _removalsSent.end()) {
        for (const std::string& id : sent->second) {
            if (std::ranges::find(_removedMessages, id) != _removedMessages.end() && _paidRemovals.insert(id).second) {
                newlyPaid = true;
            }
        }
        _removalsSent.erase(_removalsSent.begin(), sent + 1);
    }
    // The copy loses its mark once the player is still as the backend has it. A player changed since keeps the copy
    // as it is, marked, until the next save: meanwhile, as in a lesson, the device keeps no newer state.
    if (_gameModel->Player->Resources &&
        _playerSerializer->Serialize(_gameModel->Player)->GetHashCode() == *_acknowledgedSnapshot) {
        SaveKeptPlayer();
    } else if (newlyPaid) {
        SaveLastSnapshotAgain();
    }
}

Ref<Attr> GameLoader::DeviceCopy(const Ref<Attr>& snapshot) const {
    std::vector<Ref<AttrDic>> reports = _unsentLevelEnds;
    if (_wonLevel && _wonLevel->end && _wonLevel->end->report) {
        reports.push_back(_wonLevel->end->report);
    }
    const bool unsynced = _acknowledgedSnapshot != snapshot->GetHashCode();
    if (!_wonLevel && reports.empty() && !unsynced && _removedMessages.empty()) {
        return snapshot;
    }
    const Ref<AttrDic> kept = snapshot->Clone()->AsDic();
    if (unsynced) {
        const auto marks = Make<AttrList>();
        for (const std::string& mark : _backendStates) {
            marks->Add(Make<AttrString>(mark));
        }
        kept->Set(UnsyncedKey, marks);
    }
    if (!_removedMessages.empty()) {
        const auto list = Make<AttrList>();
        const auto paid = Make<AttrList>();
        for (const std::string& id : _removedMessages) {
            list->Add(Make<AttrString>(id));
            if (_paidRemovals.contains(id)) {
                paid->Add(Make<AttrString>(id));
            }
        }
        kept->Set(RemovedMessagesKey, list);
        if (paid->Count() > 0) {
            kept->Set(PaidRemovalsKey, paid);
        }
    }
    if (!reports.empty()) {
        const auto list = Make<AttrList>();
        for (const Ref<AttrDic>& report : reports) {
            list->Add(report);
        }
        kept->Set(UnsentLevelEndsKey, list);
    }
    if (_wonLevel) {
        AddWonLevel(*kept);
    }
    return kept;
}

void GameLoader::AddWonLevel(AttrDic& kept) const {
    kept.SetValue("level", _wonLevel->level);
    // A copy of the player's pool keeps its subscribers, so it adds without raising events.
    const Ref<ResourcePool> resources = _gameModel->Player->Resources->Clone();
    for (const auto& [key, amount] : *_wonLevel->rewards) {
        resources->Add(key, amount);
    }
    kept.Set("resources", ResourcePoolParser().Serialize(resources));
    // A won level is over: a start from this copy must not take it for one that the game quit in the middle of.
    if (const Ref<Attr> lives = kept.Get("lives"); lives && lives->IsDic()) {
        lives->AsDic()->SetValue("playingLevel", false);
    }
    if (const std::optional<LevelEnd>& end = _wonLevel->end) {
        kept.SetValue("level_attempts", end->attempts);
        kept.SetValue("level_streak", end->streak);
    }
}

void GameLoader::Sync() {
    const Ref<Tessaro::ServerSync::ICommandQueue> queue = _commandQueue;
    if (!queue) {
        return;
    }
    const std::uint64_t snapshotsBefore = _snapshotsTaken;
    queue->Send();
    // A queue that waits for the answer to a packet still out takes its snapshot, which the device keeps, only then:
    // as long as a backend that holds the packet, 15 seconds, in which a game killed would lose the change.
    if (_snapshotsTaken == snapshotsBefore && queue->AutoSyncEnabled()) {
        SaveKeptPlayer();
    }
}

void GameLoader::SyncHeldBack() {
    const Ref<Tessaro::ServerSync::ICommandQueue> queue = _commandQueue;
    const Ref<Attr> snapshot = queue ? OnAutoSync() : nullptr;
    if (!snapshot) {
        return;
    }
    // Taken now: a send already in flight would only take it when it returns, when auto-sync may be off again.
    queue->Add(Make<Tessaro::ServerSync::SyncCommand>(snapshot));
    queue->Flush();
    queue->Send();
}

void GameLoader::DisableAutoSync() {
    if (_commandQueue) {
        _commandQueue->SetAutoSyncEnabled(false);
    }
}

void GameLoader::EnableAutoSync() {
    if (_commandQueue) {
        _commandQueue->SetAutoSyncEnabled(true);
    }
}
