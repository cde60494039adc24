#pragma once

#include "framework/backend/loading/game_loading_controller.h"

namespace Tessaro::Attributes {
class Attr;
class IStreamReader;
}

namespace Velder {
class AnimationPlayer;
struct Scene;
}

/// The first screen. After the login it builds the game model, loads the level's scene and the map, and has the player
/// accept the legal terms.
class GameLoadingController final : public Tessaro::GameLoading::GameLoadingController {
public:
    static constexpr const char* kLegalVersionGlobal = "LEGAL_VERSION";

    static void Describe(Velder::TypeBuilder<GameLoadingController>& type);

    bool OnBeforeClose() override { return false; }

    void AcceptButton();
    /// Where the legal pages are: the template's site, or else the backend's.
    std::string LegalSite() const;
    void PrivacyPolicy();
    void TermsOfService();
    void UserAgreement();

    /// When the loading has ended, just before the screen hides. The maps start on it.
    Velder::Event<> OnFinishLoad;

private:
    using Operation = Velder::Ref<Tessaro::GameLoading::LoadingOperation>;

    static constexpr float ExpectedLoadModelDuration = 1;
    static constexpr float ExpectedLoadSceneDuration = 2;

    void OnLoad() override;
    void OnStart() override;
    void OnDisappearing() override;

    Operation AddOperation(float duration, const char* message, Velder::Callback<> start);
    bool OnLoginNewUser(const Velder::Ref<Tessaro::Attributes::IStreamReader>& reader);
    /// The social layer and the asset packages take what they need of the login's game data, when they are bound.
    void ParseSFLocalPlayerData(const Velder::Ref<Tessaro::Attributes::Attr>& data);
    void ParseAssetBundlesData(const Velder::Ref<Tessaro::Attributes::Attr>& data);
    void OnMatch3SceneLoad();
    void OnMainSceneLoad();
    /// While the screen hides the match-3 scene, which the map scene replaces unseen, that scene draws nothing and
    /// reads none of its pictures.
    void CoverScreen(bool covers);
    /// From the map's start until the screen hides, the screen is drawn over everything else on its camera: the map's
    /// HUD shares that camera, with canvases of their own that sort above the screen. Before that the login's error
    /// popups stay above it.
    void DrawOverEverything(bool over);
    void OnSceneUnloaded(const Velder::Scene& scene);
    void OnLoadSceneStart(const std::string& sceneName, const Operation& operation, const char* startTrackId,
                          const char* finishTrackId);
    void OnAcceptTermsAndConditions();
    void ShowTerms(bool shown);
    void WarmDrawStates();
    Velder::Routine FinishAndHide();
    void TrackFirstLoad(const char* step) const;

    std::string _sceneToLoad = "MainScene";
    std::string _newCoreSceneToLoad = "DragonCoreScene";
    /// The legal texts lie under this address.
    std::string _legalSite;
    Velder::Ref<Velder::VelderEntity> _containerConditions;
    Velder::Ref<Velder::VelderEntity> _loadingBar;
    Velder::Ref<Velder::AnimationPlayer> _tweenAnimation;

    Operation _loadModelOperation;
    Operation _loadSceneOperation1;
    Operation _loadSceneOperation2;
    Operation _loadAcceptTermConditions;
    Operation _hideOperation;
    /// The screen's sorting layer while it is not drawn over everything.
    int _sortingLayer = 0;
    bool _firstLoad = false;
};
