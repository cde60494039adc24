/*
 * Turns the Game Center records into one-line texts and implements the simulated Game Center. A
 * user's text contains its verification's text, whose byte arrays pass through a hex helper. The
 * simulated methods run their callback before they return, and only Login changes any state.
 */
#include "engine/core/text/format.h"
#include "framework/social/gamecenter/empty_game_center.h"
#include "framework/social/gamecenter/game_center_records.h"

using namespace Velder;

namespace Tessaro::Social {
namespace {

// Writes two lower-case hex digits for each byte with no separator, so the bytes 10 and 255 give
// "0aff". The cast makes the byte a number, since std::uint8_t is normally a character type.
std::string Bytes(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (const std::uint8_t byte : bytes) {
        text += Format("{0:x2}", static_cast<int>(byte));
    }
    return text;
}

const char* AgeName(GameCenterUser::AgeGroup age) {
    switch (age) {
    case GameCenterUser::AgeGroup::Underage:
        return "Underage";
    case GameCenterUser::AgeGroup::Adult:
        return "Adult";
    default:
        return "Unknown";
    }
}

} // namespace

std::string GameCenterUserVerification::ToString() const {
    return Format("[GameCenterUserVerification: Url={0}, Signature={1}, Salt={2}, Time={3}]", Url, Bytes(Signature),
                  Bytes(Salt), Time);
}

// A user whose Verification was reset prints nothing for it; one left at its default prints an
// empty verification record.
std::string GameCenterUser::ToString() const {
    return Format("[GameCenterUser: UserId={0}, Alias={1}, DisplayName={2}, Age={3}, Verification={4}]", UserId, Alias,
                  DisplayName, AgeName(Age), Verification ? Verification->ToString() : "");
}

std::string GameCenterScore::ToString() const {
    return Format("[GameCenterScore: Category={0}, Value={1}]", Category, Value);
}

std::string GameCenterAchievement::ToString() const {
    return Format("[GameCenterAchievement: Id={0}, Percent={1}, Points={2}, Hidden={3}, Title={4}, "
                  "AchievedDescription={5}, IsUnlocked={6}]",
                  Id, Percent, Points, Hidden, Title, AchievedDescription, IsUnlocked());
}

EmptyGameCenter::EmptyGameCenter(const std::string& userName) : _user(Make<GameCenterUser>(userName)) {}

// The flag is set first, so the callback and then the event's listeners already see IsConnected as
// true.
void EmptyGameCenter::Login(Base::ErrorDelegate cbk) {
    _isConnected = true;
    cbk({});
    StateChangeEvent.Raise();
}

// Path and error are both empty, so a caller has to look at the path to learn that there is no
// photo.
void EmptyGameCenter::LoadPhoto(const std::string&, std::uint32_t, GameCenterPhotoDelegate cbk) {
    cbk({}, {});
}

void EmptyGameCenter::UpdateAchievement(const Ref<GameCenterAchievement>& achievement,
                                        GameCenterAchievementDelegate cbk) {
    cbk(achievement, {});
}

void EmptyGameCenter::ResetAchievements(Base::ErrorDelegate cbk) {
    cbk({});
}

void EmptyGameCenter::UpdateScore(const Ref<GameCenterScore>& score, GameCenterScoreDelegate cbk) {
    cbk(score, {});
}

} // namespace Tessaro::Social
