#pragma once

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "framework/data/attributes/attr_obj_parser.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ConfigModel;
class GameModel;
class PlayerModel;
class ResourcePool;

namespace Tessaro::Login {
class ILoginData;
}
namespace Tessaro::ServerSync {
class Command;
class ICommandQueue;
} // namespace Tessaro::ServerSync

/// The device's copies, which fail to save apart and cost the player different things when they do.
enum class LocalCopy {
    /// The configuration and the A/B answers, which an offline start reads.
    Game,
    Player,
};

/// Builds the game model, and keeps the device's copy of it.
class IGameLoader {
public:
    virtual ~IGameLoader() = default;

    /// From the login's game data, or without any from what the device has.
    virtual Velder::Ref<GameModel> Load(const Velder::Ref<Tessaro::Attributes::Attr>& data) = 0;
    virtual void SaveLocalGame(const Velder::Ref<Tessaro::Attributes::Attr>& data) = 0;
    virtual void DeleteLocalGame() = 0;
    /// The player's state, which it also saves.
    virtual Velder::Ref<Tessaro::Attributes::Attr> OnAutoSync() = 0;
};

/// Decides between the server's and the device's player state: the device wins with a higher level, or at the same
/// level with changes that the backend never took, made over the state that the backend still holds.
class GameLoader final : public Velder::Object, public IGameLoader {
public:
    template <class Model>
    using Parser = Velder::Weak<Tessaro::Attributes::IAttrObjParser<Velder::Ref<Model>>>;
    using PlayerSerializer = Velder::Weak<Tessaro::Attributes::IAttrObjSerializer<Velder::Ref<PlayerModel>>>;

    static constexpr const char* kUser = "user";

    GameLoader(std::string jsonGameResource, std::string jsonPlayerResource, Parser<GameModel> gameParser,
               Parser<ConfigModel> configParser, Parser<PlayerModel> playerParser, PlayerSerializer playerSerializer,
               Velder::Weak<GameModel> gameModel, Velder::Weak<Tessaro::Login::ILoginData> loginData,
               Velder::Weak<Tessaro::ServerSync::ICommandQueue> commandQueue);

    Velder::Ref<GameModel> Load(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
    void SaveLocalGame(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
    void DeleteLocalGame() override;
    Velder::Ref<Tessaro::Attributes::Attr> OnAutoSync() override;

    std::string PlayerJsonPath() const;
    std::string GameJsonPath() const;
    /// The file that holds back room on the disk for the player's copy.
    std::string HeldSpacePath() const;
    bool IsLocalGame() const { return true; }
    /// The map, "narrative" or "dragons", that the A/B answers kept in `directory` by a load from the backend name;
    /// none where no load kept any there, or the copy is damaged.
    static std::optional<std::string> KeptMap(const std::string& directory);

    void LoadConfigModel();
    /// Chooses among the server's state, which is in the model already if there is one, the device's and the built-in.
    void LoadPlayerModel(const Velder::Ref<Tessaro::Attributes::Attr>& serverPlayer);
    void SaveLocalPlayer(const Velder::Ref<Tessaro::Attributes::Attr>& data);
    /// For when the device moves to another account, into which the old player must not be merged.
    void SetLocalPlayerAside();

    /// Whether the last write of one of the copy's files failed, as on a full disk or a read-only folder.
    bool IsSavingFailing(LocalCopy copy) const;
    /// Raised when the device starts refusing to keep one of its copies; for that copy again only once its writes
    /// have worked since.
    Velder::Event<LocalCopy> SavingFailed;

    /// Sends the player's state now, if auto-sync is on.
    void Sync();
    /// Sends the player's state now, also while a tutorial holds auto-sync off, which stays off.
    void SyncHeldBack();
    void DisableAutoSync();
    void EnableAutoSync();

    /// What the end of a won level does to the player's books, while the running game has not recorded it yet.
    struct LevelEnd {
        int attempts = 1;
        int streak = 0;
        /// The analytics record of the level's end.
        Velder::Ref<Tessaro::Attributes::AttrDic> report;
    };
    /// Reports of won levels' ends that have not reached the backend are held for so many levels at most.
    static constexpr std::size_t kMostUnsentLevelEnds = 8;
    /// The room held back on the disk for the player's copy: a copy with every report held takes a few dozen
    /// kilobytes at most, so this takes several saves on a disk that others fill meanwhile.
    static constexpr std::uintmax_t kSpaceHeldForProgress = 256 * 1024;
    /// What the disk gives a file at least, a page of memory on most.
    static constexpr std::uintmax_t kDiskBlock = 4096;

    /// A level won whose rewards wait for the win screen's continue; called again as they grow. From now until they
    /// are paid, the device's copy of the player holds the level, the rewards and the level as finished, so that a
    /// start after the game was stopped on the way to that screen or on it still counts the win; the running model
    /// and the backend take them only when they are paid. Until the level's end is recorded (`LevelEndRecorded`),
    /// that copy also holds what the end does to the attempts and the streak, and its report.
    void KeepWonLevel(int level, const ResourcePool& rewards, std::optional<LevelEnd> end = std::nullopt);
    /// The running game has recorded the won level's end and sent this report of it: the device's copy takes the
    /// books from the model again, and holds the report until it has reached the backend (`LevelEndSent`).
    void LevelEndRecorded(const Velder::Ref<Tessaro::Attributes::AttrDic>& report);
    /// For a win that is paid into the model, or given up; the device's copy is rewritten without it.
    void ForgetWonLevel();
    /// The reports of won levels' ends that the device's copy held at the last load, and that no run had seen reach
    /// the backend; the copy holds each until `LevelEndSent`, so that a start stopped before it is sent sends it again.
    const std::vector<Velder::Ref<Tessaro::Attributes::AttrDic>>& UnsentLevelEnds() const { return _unsentLevelEnds; }
    /// The backend has had the report of the level attempt with this id.
    void LevelEndSent(const std::string& attempt);
    /// Drops every such report, as when analytics are off.
    void ForgetUnsentLevelEnds();
    /// A message taken out of the inbox on the device, as a gift that is paid: from the next save of the player on,
    /// the device's copy holds its id until the backend has removed it too (`MessageRemovalSent`), so that a start
    /// from that copy, whose login may still list the message, neither shows it nor pays it again.
    void MessageRemoved(const std::string& id);
    void MessageRemovalSent(const std::string& id);
    /// The messages that the device's copy held as removed at the last load, whose removal is to be sent again. A
    /// load from the login leaves out those that it no longer lists, and takes the others out of the inbox.
    const std::vector<std::string>& RemovedMessages() const { return _removedMessages; }
    /// The backend's answer to a command of the queue: once it has taken the player's state, the device's copy of that
    /// state is no longer marked as holding changes that the backend lacks, and the gifts paid in that state stay out
    /// of the inbox whichever state wins at the next start. A state that it refuses no longer wins over the backend's.
    void OnCommandResponse(const Velder::Ref<Tessaro::ServerSync::Command>& command,
                           const Velder::Ref<Tessaro::Attributes::Attr>& response);

private:
    struct WonLevel {
        int level = 0;
        Velder::Ref<ResourcePool> rewards;
        std::optional<LevelEnd> end;
    };

    /// The player as the device keeps it: the snapshot, with a won level that is not yet paid and the reports of
    /// levels' ends that have not reached the backend.
    Velder::Ref<Tessaro::Attributes::Attr> DeviceCopy(const Velder::Ref<Tessaro::Attributes::Attr>& snapshot) const;
    /// Writes the won level that is not yet paid into the device's copy: the level, its rewards, and until its end is
    /// recorded the books that the end leaves.
    void AddWonLevel(Tessaro::Attributes::AttrDic& kept) const;
    /// `paidOnly` keeps only the messages whose payment the backend had taken.
    void TakeRemovedMessages(const Tessaro::Attributes::AttrDic& local, bool fromLogin, bool paidOnly = false);
    /// Pays into the player the orders that another copy of it, `state`, was granted and it lacks. Returns whether
    /// there were any.
    bool TakeOrdersOf(const Velder::Ref<Tessaro::Attributes::Attr>& state);
    /// Whether the order is a gift of the inbox whose message the login still lists.
    bool IsGiftStillListed(const std::string& orderId) const;
    std::string ResolutionsJsonPath() const;
    /// Takes the room for the player's copy at each load; a folder or an unreadable file in its way is set aside.
    void HoldSpaceForProgress();
    /// Writes the player's copy, on a full disk into the room held back for it; throws as the write does without it.
    void WritePlayerFile(const std::string& text);
    LocalCopy CopyAt(const std::string& path) const;
    void WriteDocument(const std::string& path, const Velder::Ref<Tessaro::Attributes::Attr>& document);
    /// The running model's player, as the device keeps it.
    void SaveKeptPlayer();
    /// Writes the device's copy again over the state that was saved last, for what only the device's own keys say.
    void SaveLastSnapshotAgain();

    std::string _jsonGameResource;
    std::string _jsonPlayerResource;
    Parser<GameModel> _gameParser;
    Parser<ConfigModel> _configParser;
    Parser<PlayerModel> _playerParser;
    PlayerSerializer _playerSerializer;
    Velder::Weak<GameModel> _gameModel;
    Velder::Weak<Tessaro::Login::ILoginData> _loginData;
    Velder::Weak<Tessaro::ServerSync::ICommandQueue> _commandQueue;
    /// In a support session, and between a change of account and the next load, the player file is left alone.
    bool _holdsAnotherPlayer = false;
    /// The copies whose last write failed; each is logged when it starts failing, not at every save.
    std::set<std::string> _failingPaths;
    /// The player's copy whose write the disk refused last, which stands in for the file at a load while the game runs:
    /// a game that starts again from its first scene must not fall back to an older copy that the backend lacks too.
    std::optional<std::string> _unwrittenPlayer;
    /// Whether the last save of the player's copy took room held back for it, which is told once until a save needs
    /// none.
    bool _drawingOnHeldSpace = false;
    /// Whether holding that room failed for a reason other than a full disk, which is told once until it is held.
    bool _heldSpaceRefused = false;
    std::optional<WonLevel> _wonLevel;
    std::vector<Velder::Ref<Tessaro::Attributes::AttrDic>> _unsentLevelEnds;
    /// The hash of the last player's state that the backend took since the load.
    std::optional<int> _acknowledgedSnapshot;
    /// The marks of the player's states that the backend may hold: the one that it was known to hold, where the device
    /// knows it, then those sent since without an answer.
    std::vector<std::string> _backendStates;
    /// The hash of the last player's state that went out to the queue since the load.
    std::optional<int> _lastSent;
    std::vector<std::string> _removedMessages;
    /// Of those, the ones whose payment is in a state that the backend took.
    std::set<std::string> _paidRemovals;
    /// For each state sent without an answer yet, by its hash, the removed messages that it holds the payment of.
    std::vector<std::pair<int, std::vector<std::string>>> _removalsSent;
    /// The player's state that the device's copy was written over last since the load.
    Velder::Ref<Tessaro::Attributes::Attr> _savedSnapshot;
    /// How many snapshots the queue has taken since the load.
    std::uint64_t _snapshotsTaken = 0;
};
