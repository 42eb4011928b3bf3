#pragma once
// The store of every tween and sequence, and their per-frame update. The engine owns one
// (Engine::GetTweens()) and calls Update once per frame, after the routines and before
// LateUpdate; game code usually goes through the Tweens facade (Tweens.h).
//
// Time. A tween counts seconds of its clock (game time by default, real time when asked)
// from the moment it is made; it gets its first update in the frame after the one it was
// made in (or in the next frame when made between frames), just like a routine's wait. It
// waits out its delay, then reads its start value, moves, and on the update that reaches
// its duration writes exactly its end value and runs its completion callback. Time left
// over in a frame is carried on (to the next item of a sequence, past the delay), so
// lengths add up exactly. A zero-length tween completes at its first update.
//
// Targets. A tween names an engine object weakly. When the object is destroyed the tween
// ends silently at its next update: no value is written and no callback runs. Tweens of a
// target are found by that exact object (tweens of a transform are not the tweens of its
// scene object). Several tweens may drive one value at once; they update in the order they
// were made, so the newest writes last.
//
// Re-entry. Callbacks (completion, getters, setters) may make and kill tweens freely,
// including the running one and others on the same target. A tween killed inside a callback
// never updates again; a tween made inside one waits for the next frame.
//
// Memory. Tweens live in a pool of slots that is reused; in steady play, making and finishing
// tweens of built-in properties (TweenProperty.h) does not touch the heap. Getters, setters,
// callbacks and curves are std::function: with this toolchain a capture of up to two
// pointers (trivially copyable) stays inline, larger ones allocate.
#include "engine/core/FrameStages.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenProperty.h"

#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace tessel
{
class TweenManager final : public ITweenStage
{
public:
    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The live manager, which handles talk to; nullptr when there is none.
    static TweenManager* Instance();

    // Property P of `target` from its value when the tween starts to `end`, over `duration` seconds.
    template <TweenPropertyType P>
    Tween To(typename P::TargetType& target, const typename P::ValueType& end, float duration)
    {
        using Traits = TweenValueTraits<typename P::ValueType>;
        return StartProperty(target, TweenPropertyAccess<P>::Table, Traits::ToVector(end), duration, Motion::To, 0, 0.0f);
    }
    // A punch of property P of `target` (curve in PunchCurve.h); `punch` is the offset from the
    // start value, `vibrato` the number of swings, `elasticity` in [0, 1].
    template <TweenPropertyType P>
    Tween Punch(typename P::TargetType& target, const typename P::ValueType& punch, float duration, int vibrato,
                float elasticity)
    {
        using Traits = TweenValueTraits<typename P::ValueType>;
        static_assert(!Traits::bRotation, "rotations are not punched");
        return StartProperty(target, TweenPropertyAccess<P>::Table, Traits::ToVector(punch), duration, Motion::Punch,
                             vibrato, elasticity);
    }
    // Any value through a getter (called when the tween starts) and a setter. With a
    // `target` the tween belongs to it: killed with it, and it ends silently once it is gone.
    template <TweenValue T>
    Tween To(std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration,
             const Object* target = nullptr)
    {
        using Traits = TweenValueTraits<T>;
        assert(getter && setter && "a value tween needs a getter and a setter");
        return StartFunctions([get = std::move(getter)] { return Traits::ToVector(get()); },
                              [set = std::move(setter)](const glm::vec4& value) { set(Traits::FromVector(value)); },
                              Traits::ToVector(end), duration, Traits::bRotation, target);
    }
    // An empty sequence; with a `target` it belongs to it like a tween does.
    Sequence NewSequence(const Object* target = nullptr);

    // The handles' operations (Tween.h); each does nothing on an ended tween.
    void SetEase(TweenId id, Ease ease);
    void SetEaseCurve(TweenId id, std::function<float(float)> curve);
    void SetDelay(TweenId id, float seconds);
    void SetRealTime(TweenId id, bool bRealTime);
    void SetOnComplete(TweenId id, std::function<void()> callback);
    void Append(TweenId sequence, TweenId tween, bool bJoin);
    void AppendInterval(TweenId sequence, float seconds);
    void AppendCallback(TweenId sequence, std::function<void()> callback);
    // Waiting for its delay or running (false once its target is gone).
    bool IsActive(TweenId id) const;
    void Kill(TweenId id, bool bComplete = false);

    // Kills the tweens of `target`, also those inside sequences, and the sequences that
    // belong to it; in the order they were made. A sequence goes on without its killed
    // items: one that was playing keeps its place in time, one that had not begun takes
    // none. Returns how many were killed. Tweens made by callbacks during the kill are spared.
    int Kill(const Object& target, bool bComplete = false);
    // Whether `target` has a tween or sequence waiting or running.
    bool IsTweening(const Object& target) const;
    // Tweens and sequences alive (a sequence counts once, with its items).
    int ActiveCount() const;

    // Advances game-time tweens by `gameSeconds` and real-time tweens by `realSeconds`.
    void Update(float gameSeconds, float realSeconds) override;
    // Ends everything silently: no values written, no callbacks.
    void KillAll() override;

private:
    enum class Kind : std::uint8_t
    {
        Value,
        Sequence,
        Interval,
        Callback
    };
    enum class Motion : std::uint8_t
    {
        To,
        Punch
    };
    struct Record;
    struct SequenceItem
    {
        TweenId Id;
        bool bJoin = false;
    };
    // Slots freed while callbacks may still be running on them are recycled afterwards.
    class BusyScope
    {
    public:
        explicit BusyScope(TweenManager& manager) : Manager(manager) { ++Manager.Busy; }
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        TweenManager& Manager;
    };

    Tween StartProperty(Object& target, const TweenAccessor& accessor, const glm::vec4& end, float duration,
                        Motion motion, int vibrato, float elasticity);
    Tween StartFunctions(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                         const glm::vec4& end, float duration, bool bRotation, const Object* target);
    TweenId Allocate(Kind kind, const Object* target);
    Record* Find(TweenId id) const;
    // False when the record has a target that is gone; `out` is the target or nullptr.
    static bool ResolveTarget(const Record& record, Object*& out);
    void Release(std::uint32_t index);
    void FlushReleased();

    void AdvanceSequence(TweenId id, double seconds);
    // Moves a value tween to `elapsed` seconds of its life (delay included).
    void StepValue(TweenId id, double elapsed);
    void FinishValue(TweenId id);
    // Plays a sequence up to `timeline` seconds after its delay.
    void RunSequence(TweenId id, double timeline);
    void FinishItem(TweenId id);
    void KillOne(TweenId id, bool bComplete);
    static double LengthOf(const Record& record);
    glm::vec4 ReadValue(Record& record, Object* target);
    void WriteValue(Record& record, Object* target, const glm::vec4& value);
    static glm::vec4 Evaluate(const Record& record, float timeProgress);

    std::vector<std::unique_ptr<Record>> Records; // slot i; never shrinks, records never move
    std::vector<std::uint32_t> FreeSlots;
    std::vector<std::uint32_t> Released; // freed while busy, recycled when idle
    std::vector<TweenId> Active;         // stand-alone tweens and sequences, in creation order
    int Busy = 0;
    bool bUpdating = false;
};
} // namespace tessel
