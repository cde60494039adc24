#pragma once

#include "game/match3/board/contents/capabilities.h"
#include "game/match3/kit/content/i_live_content.h"

class ContentAnimator;
class ContentSound;

/// Something that the board shows for a moment. It plays by itself in its first frame unless its creator was
/// quicker, and kills itself once it is complete.
class IEffect : public ILiveContent {
public:
    static void Describe(Velder::TypeBuilder<IEffect>& type);

    void Initialize() override;
    /// Asked once a frame.
    virtual bool IsComplete() = 0;
    virtual void Launch() = 0;

    /// Only the first call counts. With `keepHerarchy` an effect without a parent joins the board's folder.
    void Play(bool keepHerarchy = true);
    void Repaint(ItemColor color);

    bool killAfterLifetime = true;
    Velder::Ref<ContentSound> sound;
    Velder::Ref<ContentAnimator> animator;
    bool isStarted = false;

protected:
    /// These two do nothing when the template has no player, or does not map the name.
    void PlayClip(const std::string& name) const;
    void PlaySound(const std::string& name) const;

private:
    void Start() override;
    Velder::Routine KillWhenComplete();
};
