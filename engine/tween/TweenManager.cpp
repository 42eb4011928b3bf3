/*
 * Stores tweens, sequences and sequence items as records in numbered slots and moves them forward
 * once per Update. A TweenId finds its record only while the serials match, and code that may have
 * called out to a getter, setter or callback looks the record up again. Update drives the entries
 * of Active: single tweens through StepValue, sequences through RunSequence, which steps its own
 * items. Release ends a record at once by clearing its serial, but its functions are destroyed and
 * its slot reused only after the outermost BusyScope closes, so a function that is running is not
 * destroyed beneath itself.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/PunchCurve.h"

#include <algorithm>
#include <limits>

namespace tessel
{
namespace
{
// Set by the constructor and cleared by the destructor; it owns nothing.
TweenManager* LiveManager = nullptr;
// Serials are unique across managers, so a handle kept from an earlier engine never
// names a tween of a later one.
std::uint32_t LastSerial = 0;

// Lengths within this many seconds count as reached: frame lengths like 0.02 s are not
// exact in binary, and a sum of them must still reach 0.1 s.
constexpr double TimeEpsilon = 1e-5;

std::uint32_t NextSerial()
{
    // After 4294967295 the counter wraps to 0, which means "no tween", so it moves on to 1.
    if (++LastSerial == 0)
    {
        ++LastSerial;
    }
    return LastSerial;
}

float CheckedSeconds(float seconds, const char* what)
{
    // NaN fails this comparison too and becomes 0, so later time comparisons don't meet it.
    if (seconds >= 0.0f)
    {
        return seconds;
    }
    Log::Warning(std::string("A tween ") + what + " below 0 was used as 0");
    return 0.0f;
}
} // namespace

// One slot for any kind of entry; `What` decides which fields count. A value tween goes through
// either the accessor or the getter and setter, and a sequence uses the items and group fields at
// the end.
struct TweenManager::Record
{
    std::uint32_t Serial = 0; // 0 while the slot is free
    Kind What = Kind::Value;
    Motion How = Motion::To;
    Ease EaseKind = DefaultEase;
    bool bRealTime = false;
    bool bHasTarget = false;
    bool bRotation = false;
    bool bUpdated = false;  // had an update (or joined a running sequence)
    bool bStarted = false;  // start value read
    bool bNested = false;   // an item of a sequence, updated by it
    // True once the current group's length has been measured; cleared when the cursor moves on.
    bool bGroupOpen = false;
    int Vibrato = 0;
    float Elasticity = 0.0f;
    float Duration = 0.0f;
    float Delay = 0.0f;
    double Elapsed = 0.0; // on its clock since it was made; for an item, since its group began
    // Update leaves the record alone until the frame count is past this.
    std::int64_t BornFrame = 0;
    ObjectId Target;
    // Null for tweens made from functions. Not owned, so the accessor must outlive the tween.
    const TweenAccessor* Accessor = nullptr;
    glm::vec4 Start{0.0f};
    glm::vec4 End{0.0f}; // the end value, or the punch offset
    // For a callback item, this is the callback itself.
    std::function<void()> Completion;
    // Used in place of EaseKind unless empty.
    std::function<float(float)> EaseCurve;
    std::function<glm::vec4()> Getter;
    std::function<void(const glm::vec4&)> Setter;
    // Sequences: the items, the first item of the group playing, when that group began on
    // the sequence's timeline and how long it lasts.
    std::vector<SequenceItem> Items;
    std::size_t Cursor = 0;
    double GroupStart = 0.0;
    double GroupLength = 0.0;
};

TweenManager::BusyScope::~BusyScope()
{
    // Scopes nest when a callback kills further tweens; the cleanup waits for the last one to
    // close.
    if (--Manager.Busy == 0)
    {
        Manager.FlushReleased();
    }
}

TweenManager::TweenManager()
{
    assert(!LiveManager && "one tween manager at a time");
    LiveManager = this;
    Records.reserve(64);
    FreeSlots.reserve(64);
    Released.reserve(64);
    Active.reserve(64);
}

TweenManager::~TweenManager()
{
    // Done while Instance() still answers, because destroying the stored functions may run code
    // that uses tween handles.
    KillAll();
    LiveManager = nullptr;
}

TweenManager* TweenManager::Instance() { return LiveManager; }

// Takes a free slot or adds one, and resets every plain field, since a recycled record still holds
// the values of its last use. References to other records stay valid, as the vector holds pointers
// and growing it does not move the records.
TweenId TweenManager::Allocate(Kind kind, const Object* target)
{
    std::uint32_t index;
    if (!FreeSlots.empty())
    {
        index = FreeSlots.back();
        FreeSlots.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(Records.size());
        Records.push_back(std::make_unique<Record>());
    }
    Record& record = *Records[index];
    // Recycled slots already hold empty functions and items.
    record.Serial = NextSerial();
    record.What = kind;
    record.How = Motion::To;
    record.EaseKind = DefaultEase;
    record.bRealTime = false;
    record.bHasTarget = target != nullptr;
    record.bRotation = false;
    record.bUpdated = false;
    record.bStarted = false;
    record.bNested = false;
    record.bGroupOpen = false;
    record.Vibrato = 0;
    record.Elasticity = 0.0f;
    record.Duration = 0.0f;
    record.Delay = 0.0f;
    record.Elapsed = 0.0;
    record.BornFrame = Time::FrameCount();
    // Keeps the id rather than the pointer, so that a target destroyed later can be noticed by
    // looking it up.
    record.Target = target ? target->GetId() : ObjectId{};
    record.Accessor = nullptr;
    record.Start = glm::vec4(0.0f);
    record.End = glm::vec4(0.0f);
    record.Cursor = 0;
    record.GroupStart = 0.0;
    record.GroupLength = 0.0;
    const TweenId id{index, record.Serial};
    // Intervals and callbacks are left out: their sequence alone drives them.
    if (kind == Kind::Value || kind == Kind::Sequence)
    {
        Active.push_back(id);
    }
    return id;
}

TweenManager::Record* TweenManager::Find(TweenId id) const
{
    // Serial 0 is refused first, or an empty id would match a free slot, whose serial is also 0.
    if (id.Serial == 0 || id.Index >= Records.size())
    {
        return nullptr;
    }
    Record* record = Records[id.Index].get();
    return record->Serial == id.Serial ? record : nullptr;
}

// Returns false only for a record that had a target which no longer resolves. A record made
// without a target gives true with `out` null, so callers must not read null as a failure.
bool TweenManager::ResolveTarget(const Record& record, Object*& out)
{
    out = record.bHasTarget ? detail::ObjectTable::Resolve(record.Target) : nullptr;
    return !record.bHasTarget || out != nullptr;
}

// Ends a record and, for a sequence, the items still left in it, without running any completion.
// Call it inside a BusyScope, whose end empties the functions and frees the slot.
void TweenManager::Release(std::uint32_t index)
{
    Record& record = *Records[index];
    if (record.Serial == 0)
    {
        return;
    }
    // Cleared before the items are visited, so the record already counts as ended and a second
    // Release returns early.
    record.Serial = 0;
    for (const SequenceItem& item : record.Items)
    {
        if (Find(item.Id))
        {
            Release(item.Id.Index);
        }
    }
    Released.push_back(index);
}

void TweenManager::FlushReleased()
{
    // Destroying a callback may run code that kills tweens: stay busy meanwhile.
    ++Busy;
    // Code run by these destructors may release more records; they are added to the list and taken
    // by this same loop.
    while (!Released.empty())
    {
        const std::uint32_t index = Released.back();
        Released.pop_back();
        Record& record = *Records[index];
        record.Completion = nullptr;
        record.EaseCurve = nullptr;
        record.Getter = nullptr;
        record.Setter = nullptr;
        record.Items.clear();
        // Freed last, after the functions and items are gone, because Allocate relies on finding
        // them empty.
        FreeSlots.push_back(index);
    }
    --Busy;
}

Tween TweenManager::StartProperty(Object& target, const TweenAccessor& accessor, const glm::vec4& end,
                                  float duration, Motion motion, int vibrato, float elasticity)
{
    // A dead target gives an empty handle, on which every setter does nothing.
    if (!target.IsAlive())
    {
        return {};
    }
    const TweenId id = Allocate(Kind::Value, &target);
    Record& record = *Records[id.Index];
    record.Accessor = &accessor;
    record.bRotation = accessor.bRotation;
    // For a punch this is the offset from the start, not a place to arrive at.
    record.End = end;
    record.Duration = CheckedSeconds(duration, "duration");
    record.How = motion;
    if (motion == Motion::Punch)
    {
        if (vibrato < 1)
        {
            Log::Warning("A punch vibrato below 1 was used as 1", &target);
        }
        if (elasticity < 0.0f || elasticity > 1.0f)
        {
            Log::Warning("A punch elasticity outside 0..1 was clamped", &target);
        }
        // Clamped here once, so PunchOffset gets values in range on every step.
        record.Vibrato = std::max(vibrato, 1);
        record.Elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    }
    return Tween(id);
}

// The target is optional and ties the tween's life to an object: once it is gone, neither function
// is called again. Without one, whatever the functions capture must live as long as the tween.
Tween TweenManager::StartFunctions(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                                   const glm::vec4& end, float duration, bool bRotation, const Object* target)
{
    if (target && !target->IsAlive())
    {
        return {};
    }
    const TweenId id = Allocate(Kind::Value, target);
    Record& record = *Records[id.Index];
    record.Getter = std::move(getter);
    record.Setter = std::move(setter);
    record.bRotation = bRotation;
    record.End = end;
    record.Duration = CheckedSeconds(duration, "duration");
    return Tween(id);
}

Sequence TweenManager::NewSequence(const Object* target)
{
    if (target && !target->IsAlive())
    {
        return {};
    }
    return Sequence(Allocate(Kind::Sequence, target));
}

void TweenManager::SetEase(TweenId id, Ease ease)
{
    if (Record* record = Find(id))
    {
        record->EaseKind = ease;
        // Evaluate prefers a curve to the easing, so an earlier curve has to go for the new easing
        // to count.
        record->EaseCurve = nullptr;
    }
}

void TweenManager::SetEaseCurve(TweenId id, std::function<float(float)> curve)
{
    if (Record* record = Find(id))
    {
        // An empty function brings back the easing in EaseKind.
        record->EaseCurve = std::move(curve);
    }
}

void TweenManager::SetDelay(TweenId id, float seconds)
{
    if (Record* record = Find(id))
    {
        record->Delay = CheckedSeconds(seconds, "delay");
    }
}

void TweenManager::SetRealTime(TweenId id, bool bRealTime)
{
    if (Record* record = Find(id))
    {
        // For an item of a sequence this has no effect, since Update reads the clock of top-level
        // records only.
        record->bRealTime = bRealTime;
    }
}

void TweenManager::SetOnComplete(TweenId id, std::function<void()> callback)
{
    if (Record* record = Find(id))
    {
        record->Completion = std::move(callback);
    }
}

// Hands a tween over to a sequence. Marking it nested makes Update skip it and drop its entry from
// Active, so from then on its sequence alone steps it.
void TweenManager::Append(TweenId sequence, TweenId tween, bool bJoin)
{
    Record* owner = Find(sequence);
    Record* item = Find(tween);
    if (!item)
    {
        return; // already ended: nothing to play
    }
    assert(item->What == Kind::Value && "only tweens are appended; use AppendInterval/AppendCallback");
    assert(!item->bNested && "a tween plays in one sequence only");
    assert(!item->bUpdated && "append a tween in the frame it was made, before it runs on its own");
    if (!owner || owner->What != Kind::Sequence)
    {
        // The sequence has ended: a tween meant for it does not play alone.
        BusyScope busy(*this);
        Release(tween.Index);
        return;
    }
    assert(!owner->bUpdated && "build a sequence before its first update");
    item->bNested = true;
    owner->Items.push_back({tween, bJoin});
}

void TweenManager::AppendInterval(TweenId sequence, float seconds)
{
    Record* owner = Find(sequence);
    if (!owner || owner->What != Kind::Sequence)
    {
        return;
    }
    assert(!owner->bUpdated && "build a sequence before its first update");
    // Made only once the sequence is known to be alive, so no item is left without an owner.
    const TweenId id = Allocate(Kind::Interval, nullptr);
    Record& item = *Records[id.Index];
    item.Duration = CheckedSeconds(seconds, "interval");
    item.bNested = true;
    // Allocate may have grown the store, but records never move.
    owner->Items.push_back({id, false});
}

void TweenManager::AppendCallback(TweenId sequence, std::function<void()> callback)
{
    Record* owner = Find(sequence);
    if (!owner || owner->What != Kind::Sequence)
    {
        return;
    }
    assert(!owner->bUpdated && "build a sequence before its first update");
    const TweenId id = Allocate(Kind::Callback, nullptr);
    Record& item = *Records[id.Index];
    item.Completion = std::move(callback);
    item.bNested = true;
    // Not joined, so the callback begins a group of its own. A tween joined after it shares that
    // group, and the callback then runs when the group begins.
    owner->Items.push_back({id, false});
}

bool TweenManager::IsActive(TweenId id) const
{
    const Record* record = Find(id);
    Object* target = nullptr;
    // A tween whose target is gone may keep its record until its next step, but already answers as
    // ended.
    return record && ResolveTarget(*record, target);
}

void TweenManager::Kill(TweenId id, bool bComplete)
{
    BusyScope busy(*this);
    KillOne(id, bComplete);
}

void TweenManager::KillOne(TweenId id, bool bComplete)
{
    Record* record = Find(id);
    if (!record)
    {
        return;
    }
    if (!bComplete)
    {
        Release(id.Index);
        return;
    }
    // Jumps to the end and runs the completion, which may itself start or kill tweens.
    FinishItem(id);
}

void TweenManager::FinishItem(TweenId id)
{
    Record* record = Find(id);
    if (!record)
    {
        return;
    }
    switch (record->What)
    {
    case Kind::Value: FinishValue(id); break;
    case Kind::Sequence:
    {
        Object* target = nullptr;
        if (!ResolveTarget(*record, target))
        {
            Release(id.Index);
            return;
        }
        // With an endless timeline every group counts as done, so the remaining items are finished
        // in order within this one call.
        RunSequence(id, std::numeric_limits<double>::infinity());
        break;
    }
    case Kind::Interval: Release(id.Index); break;
    case Kind::Callback:
    {
        // Moved out and the record released before the call, so the callback already sees its item
        // as ended.
        std::function<void()> callback = std::move(record->Completion);
        Release(id.Index);
        if (callback)
        {
            callback();
        }
        break;
    }
    }
}

// Ends what belongs to the target and returns how many. A sequence made for the target counts as
// one, whatever its items; in other sequences just the matching items end. One tween on the target
// plus two matching items in an unbound sequence give 3.
int TweenManager::Kill(const Object& target, bool bComplete)
{
    BusyScope busy(*this);
    const ObjectId targetId = target.GetId();
    int killed = 0;
    // Entries and items added by callbacks during the kill lie past these counts.
    const std::size_t count = Active.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        const TweenId id = Active[i];
        const Record* record = Find(id);
        if (!record || record->bNested)
        {
            continue;
        }
        if (record->bHasTarget && record->Target == targetId)
        {
            ++killed;
            KillOne(id, bComplete);
            continue;
        }
        if (record->What != Kind::Sequence)
        {
            continue;
        }
        const std::size_t itemCount = record->Items.size();
        for (std::size_t j = 0; j < itemCount; ++j)
        {
            // Looked up on every turn, because a completion run by KillOne may have ended the
            // sequence.
            const Record* owner = Find(id);
            if (!owner)
            {
                break;
            }
            const TweenId itemId = owner->Items[j].Id;
            const Record* item = Find(itemId);
            if (item && item->bHasTarget && item->Target == targetId)
            {
                ++killed;
                KillOne(itemId, bComplete);
            }
        }
    }
    return killed;
}

// Finds the same tweens as Kill by target, so an item whose turn in its sequence has not come yet
// counts as well.
bool TweenManager::IsTweening(const Object& target) const
{
    if (!target.IsAlive())
    {
        return false;
    }
    const ObjectId targetId = target.GetId();
    for (const TweenId id : Active)
    {
        const Record* record = Find(id);
        if (!record || record->bNested)
        {
            continue;
        }
        if (record->bHasTarget && record->Target == targetId)
        {
            return true;
        }
        for (const SequenceItem& entry : record->Items)
        {
            const Record* item = Find(entry.Id);
            if (item && item->bHasTarget && item->Target == targetId)
            {
                return true;
            }
        }
    }
    return false;
}

int TweenManager::ActiveCount() const
{
    int count = 0;
    for (const TweenId id : Active)
    {
        const Record* record = Find(id);
        Object* target = nullptr;
        // A sequence counts as one and its items are not counted.
        count += record && !record->bNested && ResolveTarget(*record, target) ? 1 : 0;
    }
    return count;
}

void TweenManager::Update(float gameSeconds, float realSeconds)
{
    assert(!bUpdating && "tween update re-entered");
    bUpdating = true;
    {
        BusyScope busy(*this);
        const std::int64_t frame = Time::FrameCount();
        // Tweens made during this update lie past `count` and wait for the next frame.
        const std::size_t count = Active.size();
        for (std::size_t i = 0; i < count; ++i)
        {
            const TweenId id = Active[i];
            Record* record = Find(id);
            // A tween made in frame 10 gets its first step in frame 11, even if it was made before
            // this update ran. This leaves the whole frame for chaining setters or appending it to
            // a sequence.
            if (!record || record->bNested || record->BornFrame >= frame)
            {
                continue;
            }
            const double seconds = record->bRealTime ? realSeconds : gameSeconds;
            // From here on, the asserts refuse to append this tween or to add items to this
            // sequence.
            record->bUpdated = true;
            if (record->What == Kind::Sequence)
            {
                AdvanceSequence(id, seconds);
            }
            else
            {
                // For a single tween the elapsed time includes the delay, which StepValue takes
                // off.
                StepValue(id, record->Elapsed + seconds);
            }
        }
    }
    // Entries are removed after the loop, never during it, so its indices stay valid. Appended
    // tweens leave the list here too.
    std::erase_if(Active,
                  [this](TweenId id)
                  {
                      const Record* record = Find(id);
                      return !record || record->bNested;
                  });
    bUpdating = false;
}

void TweenManager::KillAll()
{
    {
        BusyScope busy(*this);
        for (std::size_t i = 0; i < Records.size(); ++i)
        {
            // Items may have been released along with their sequence already, and free slots are
            // visited too; Release ignores both.
            Release(static_cast<std::uint32_t>(i));
        }
    }
    // During an update its loop is still indexing the list, so the dead entries are left for the
    // update to remove.
    if (!bUpdating)
    {
        Active.clear();
    }
}

// An item's share of its group's time, delay included: a delay of 0.2 and a duration of 0.5 give
// 0.7. Callbacks take no time.
double TweenManager::LengthOf(const Record& record)
{
    switch (record.What)
    {
    case Kind::Value: return static_cast<double>(record.Delay) + record.Duration;
    case Kind::Interval: return record.Duration;
    case Kind::Sequence:
    case Kind::Callback: break;
    }
    return 0.0;
}

glm::vec4 TweenManager::ReadValue(Record& record, Object* target)
{
    if (record.Accessor)
    {
        // Accessor tweens are made with a target, so once ResolveTarget has succeeded the pointer
        // is not null.
        return record.Accessor->Read(*target);
    }
    return record.Getter();
}

void TweenManager::WriteValue(Record& record, Object* target, const glm::vec4& value)
{
    if (record.Accessor)
    {
        record.Accessor->Write(*target, value);
    }
    else
    {
        record.Setter(value);
    }
}

// Turns time progress into a value. A move from 2 to 10 at p = 0.25 gives 4. A punch of 0.5 from 1
// with vibrato 1 and elasticity 1 gives 1.5 at p = 0.25 and 0.75 at p = 0.75.
glm::vec4 TweenManager::Evaluate(const Record& record, float timeProgress)
{
    const float p = record.EaseCurve ? record.EaseCurve(timeProgress) : ApplyEase(record.EaseKind, timeProgress);
    if (record.How == Motion::Punch)
    {
        return record.Start + record.End * PunchOffset(p, record.Vibrato, record.Elasticity);
    }
    if (record.bRotation)
    {
        const glm::quat from = TweenValueTraits<glm::quat>::FromVector(record.Start);
        const glm::quat to = TweenValueTraits<glm::quat>::FromVector(record.End);
        // Blending quaternions component by component would not keep their unit length; slerp
        // turns at an even rate.
        return TweenValueTraits<glm::quat>::ToVector(glm::slerp(from, to, p));
    }
    return record.Start + (record.End - record.Start) * p;
}

// Puts a value tween at an absolute time since it was made or, for an item, since its group began.
// With a delay of 0.5 and a duration of 0.4, an elapsed time of 0.8 is 0.3 into the motion, so the
// progress is 0.75.
void TweenManager::StepValue(TweenId id, double elapsed)
{
    Record* record = Find(id);
    if (!record)
    {
        return;
    }
    Object* target = nullptr;
    if (!ResolveTarget(*record, target))
    {
        Release(id.Index);
        return;
    }
    record->Elapsed = elapsed;
    if (elapsed + TimeEpsilon < record->Delay)
    {
        return;
    }
    // The tolerance may let a step through slightly before the delay is over, and the progress
    // must not go below 0.
    const double playing = std::max(0.0, elapsed - record->Delay);
    // A duration of 0 also ends here, so the division below never sees 0.
    if (playing + TimeEpsilon >= record->Duration)
    {
        FinishValue(id);
        return;
    }
    if (!record->bStarted)
    {
        // Set before the read, so a getter that completes its own tween does not cause a second
        // read.
        record->bStarted = true;
        const glm::vec4 start = ReadValue(*record, target);
        // A getter may have killed the tween or destroyed the target.
        record = Find(id);
        if (!record || !ResolveTarget(*record, target))
        {
            if (record)
            {
                Release(id.Index);
            }
            return;
        }
        record->Start = start;
    }
    WriteValue(*record, target, Evaluate(*record, static_cast<float>(playing / record->Duration)));
}

void TweenManager::FinishValue(TweenId id)
{
    Record* record = Find(id);
    if (!record)
    {
        return;
    }
    Object* target = nullptr;
    if (!ResolveTarget(*record, target))
    {
        Release(id.Index);
        return;
    }
    // A tween of duration 0, or one completed before it moved, arrives here without a start value,
    // which a punch needs to come to rest on.
    if (!record->bStarted)
    {
        record->bStarted = true;
        const glm::vec4 start = ReadValue(*record, target);
        record = Find(id);
        if (!record || !ResolveTarget(*record, target))
        {
            if (record)
            {
                Release(id.Index);
            }
            return;
        }
        record->Start = start;
    }
    // Exact ends: a punch rests on its start, a move on its end.
    WriteValue(*record, target, record->How == Motion::Punch ? record->Start : record->End);
    // The setter is outside code and may have ended the tween; its completion must then not run
    // from here.
    record = Find(id);
    if (!record)
    {
        return; // the setter killed it
    }
    std::function<void()> callback = std::move(record->Completion);
    // Released before the callback, which therefore sees the tween as ended and may kill it or
    // start another on the same target without harm.
    Release(id.Index);
    if (callback)
    {
        callback();
    }
}

void TweenManager::AdvanceSequence(TweenId id, double seconds)
{
    Record* record = Find(id);
    if (!record)
    {
        return;
    }
    Object* target = nullptr;
    if (!ResolveTarget(*record, target))
    {
        Release(id.Index);
        return;
    }
    record->Elapsed += seconds;
    if (record->Elapsed + TimeEpsilon < record->Delay)
    {
        return;
    }
    // The items' timeline begins after the delay: 1.25 seconds elapsed with a delay of 1 is 0.25
    // on the timeline.
    RunSequence(id, std::max(0.0, record->Elapsed - record->Delay));
}

void TweenManager::RunSequence(TweenId id, double timeline)
{
    for (;;)
    {
        Record* owner = Find(id);
        if (!owner)
        {
            return; // ended by a callback
        }
        const std::size_t itemCount = owner->Items.size();
        if (owner->Cursor >= itemCount)
        {
            // All groups are done. The completion is moved out first, as the record is released
            // before it runs.
            std::function<void()> callback = std::move(owner->Completion);
            Release(id.Index);
            if (callback)
            {
                callback();
            }
            return;
        }
        const std::size_t first = owner->Cursor;
        // A group is one item plus the joined items right after it. The first item's own join mark
        // is not looked at, so joining to an empty sequence acts like appending.
        std::size_t last = first + 1;
        while (last < itemCount && owner->Items[last].bJoin)
        {
            ++last;
        }
        // Measured once, when the group begins. Items killed before that add nothing, so a group
        // whose items are all gone has length 0 and is passed at once.
        if (!owner->bGroupOpen)
        {
            owner->bGroupOpen = true;
            owner->GroupLength = 0.0;
            for (std::size_t j = first; j < last; ++j)
            {
                if (const Record* item = Find(owner->Items[j].Id))
                {
                    owner->GroupLength = std::max(owner->GroupLength, LengthOf(*item));
                }
            }
        }
        const double local = timeline - owner->GroupStart;
        const bool bGroupDone = local + TimeEpsilon >= owner->GroupLength;
        for (std::size_t j = first; j < last; ++j)
        {
            // The item stepped before this one may have run code that ended the sequence.
            owner = Find(id);
            if (!owner)
            {
                return;
            }
            const TweenId itemId = owner->Items[j].Id;
            const Record* item = Find(itemId);
            if (!item)
            {
                continue;
            }
            if (bGroupDone)
            {
                // Also ends an item whose delay grew after its group began.
                FinishItem(itemId);
            }
            else if (item->What == Kind::Value)
            {
                // Held at the item's own length, so a short item in a long group is stepped to
                // exactly its end and finishes there.
                StepValue(itemId, std::min(local, LengthOf(*item)));
            }
            else if (item->What == Kind::Callback || local + TimeEpsilon >= LengthOf(*item))
            {
                FinishItem(itemId);
            }
        }
        owner = Find(id);
        if (!owner || !bGroupDone)
        {
            return;
        }
        // Moves on by the measured length, not by the time reached, so a late frame does not shift
        // the groups after it.
        owner->GroupStart += owner->GroupLength;
        owner->Cursor = last;
        owner->bGroupOpen = false;
    }
}

// Defined here so that the engine's core needs nothing of this module: the manager is the
// engine's tween stage, made on first use.
TweenManager& Engine::GetTweens()
{
    if (!Tweens)
    {
        Tweens = std::make_unique<TweenManager>();
    }
    // The cast is unchecked and relies on the stage held in Tweens being a TweenManager.
    return static_cast<TweenManager&>(*Tweens);
}
} // namespace tessel
