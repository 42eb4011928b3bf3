/*
 * Builds the ad card from UI objects and animates it by the network's clock. Build assembles the
 * tree under an inactive root, keeps handles to the parts that change and activates the root last;
 * Start then begins the music, and Update hands the played seconds to ShowTime. Positions and
 * sizes are computed afresh from that time, so a slow frame causes no drift. Clicks go to the
 * network, which decides when the video may close and when the reward is due.
 */
#include "sdk/ads/DesktopAdVideo.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/synth/Envelope.h"
#include "engine/audio/synth/Oscillator.h"
#include "engine/audio/synth/SampleBuffer.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "sdk/ads/DesktopAdNetwork.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace tessel::sdk
{
namespace
{
// These code points lie in Unicode's private use area, so what they look like depends on the font
// that draws them.
constexpr char32_t CloseGlyph = 0xF00D;
constexpr char32_t PlayGlyph = 0xF04B;
constexpr char32_t GiftGlyph = 0xF06B;

const glm::vec4 Backdrop{0.05f, 0.07f, 0.17f, 1.0f};
const glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 Soft{1.0f, 1.0f, 1.0f, 0.75f};
const glm::vec4 Badge{1.0f, 0.82f, 0.25f, 1.0f};
const glm::vec4 ChipColor{0.98f, 0.36f, 0.45f, 1.0f};
const glm::vec4 CloseBack{0.0f, 0.0f, 0.0f, 0.55f};
const glm::vec4 Track{1.0f, 1.0f, 1.0f, 0.18f};

// The drifting shapes: colour, size (canvas units), corner radius as a share of the size,
// where they drift about (from the middle of the card) and how.
struct ShapeLook
{
    glm::vec4 Color;
    float Size;
    float Roundness;
    glm::vec2 Centre;
    glm::vec2 Reach;
    // Radians per second for each axis: at 1.3 a full swing takes about 4.8 s.
    glm::vec2 Speed;
    // Radians, added to the drift and to the size pulse so that the shapes do not move in step.
    float Phase;
};
// A roundness of 0.5 gives a circle, as the radius is then half the side: 130 for a size of 260.
constexpr std::array<ShapeLook, 8> ShapeLooks{{
    {{0.99f, 0.55f, 0.23f, 0.90f}, 260.0f, 0.5f, {-260.0f, 420.0f}, {160.0f, 90.0f}, {0.9f, 1.3f}, 0.0f},
    {{0.30f, 0.78f, 0.98f, 0.85f}, 200.0f, 0.18f, {280.0f, 300.0f}, {120.0f, 140.0f}, {1.2f, 0.8f}, 1.1f},
    {{0.56f, 0.90f, 0.45f, 0.85f}, 150.0f, 0.5f, {-180.0f, -120.0f}, {200.0f, 80.0f}, {0.7f, 1.7f}, 2.3f},
    {{0.85f, 0.45f, 0.95f, 0.80f}, 230.0f, 0.22f, {220.0f, -260.0f}, {90.0f, 160.0f}, {1.5f, 0.6f}, 0.7f},
    {{1.00f, 0.85f, 0.30f, 0.85f}, 110.0f, 0.5f, {40.0f, 560.0f}, {300.0f, 40.0f}, {0.5f, 2.1f}, 3.0f},
    {{0.35f, 0.95f, 0.80f, 0.75f}, 170.0f, 0.3f, {-320.0f, 160.0f}, {70.0f, 220.0f}, {1.9f, 0.9f}, 4.2f},
    {{0.98f, 0.40f, 0.55f, 0.75f}, 130.0f, 0.5f, {330.0f, 40.0f}, {110.0f, 120.0f}, {1.1f, 1.4f}, 5.1f},
    {{0.45f, 0.55f, 1.00f, 0.85f}, 190.0f, 0.15f, {0.0f, -420.0f}, {260.0f, 60.0f}, {0.8f, 1.9f}, 1.9f},
}};

// Later siblings draw over earlier ones, so the order of calls in Build is also the drawing order.
RectTransform& AddRect(SceneObject& parent, const char* name)
{
    SceneObject& object = parent.GetEngine().CreateObject(name);
    object.GetTransform().SetParent(&parent.GetTransform(), false);
    return *object.AddComponent<RectTransform>();
}

// A rect with anchor and pivot at `anchor` of its parent.
RectTransform& AddAnchored(SceneObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size)
{
    RectTransform& rect = AddRect(parent, name);
    rect.SetAnchors(anchor, anchor);
    // With the pivot on the anchor, the position is an inset from that point: anchor {1, 1} and
    // position {-40, -40} put the rect's top right corner 40 units inside the parent's.
    rect.Pivot = anchor;
    rect.AnchoredPosition = position;
    rect.SizeDelta = size;
    return rect;
}

// The image catches touches until the caller turns bRaycastTarget off, which everything decorative
// on the card has to do.
Image& AddImage(RectTransform& rect, const glm::vec4& color, float cornerRadius = 0.0f)
{
    Image* image = rect.GetSceneObject().AddComponent<Image>();
    image->Color = color;
    image->CornerRadius = cornerRadius;
    return *image;
}

TextLabel& AddText(RectTransform& rect, std::string text, float size, const glm::vec4& color)
{
    TextLabel* label = rect.GetSceneObject().AddComponent<TextLabel>();
    label->Text = std::move(text);
    label->FontSize = size;
    label->Color = color;
    label->bWrap = false;
    return *label;
}

Image& AddGlyph(SceneObject& parent, const char* name, float size, char32_t glyph, const glm::vec4& color)
{
    RectTransform& rect = AddAnchored(parent, name, glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(size));
    Image& image = AddImage(rect, color);
    image.IconGlyph = glyph;
    // The glyph lies over its button and would otherwise catch the touches meant for it.
    image.bRaycastTarget = false;
    return image;
}

// A bright little tune that loops every two bars: an arpeggio over a walking bass.
AudioClipPtr RenderTune(int sampleRate)
{
    // Sixteen melody notes of 0.2 s make a loop of 3.2 s; each of the four bass notes starts a
    // group of four melody notes, 0.8 s apart.
    constexpr float Beat = 0.2f;
    constexpr std::array<int, 16> Melody{72, 76, 79, 84, 79, 76, 74, 77, 81, 86, 81, 77, 71, 74, 79, 83};
    constexpr std::array<int, 4> Bass{48, 53, 50, 55};
    synth::SampleBuffer buffer(sampleRate, 1, synth::SampleBuffer::FramesFor(Beat * Melody.size(), sampleRate));
    const auto addNote = [&](int note, float start, float gain, synth::Waveform wave, float decay) {
        // Each note has its own oscillator, and Next advances it, so it must be called exactly
        // once per sample and in order.
        synth::Oscillator oscillator(wave, static_cast<float>(sampleRate));
        const synth::PercEnvelope envelope{0.004f, decay, 0.6f};
        const float frequency = synth::NoteFrequency(static_cast<float>(note));
        const int first = synth::SampleBuffer::FramesFor(start, sampleRate);
        const int count = synth::SampleBuffer::FramesFor(envelope.Length, sampleRate);
        for (int i = 0; i < count; ++i)
        {
            const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
            // A note can outlast the buffer: the last melody note starts at 3.0 s and sounds for
            // 0.6 s, while the buffer ends at 3.2 s. The index passed here can therefore lie past
            // the end.
            buffer.Add(first + i, gain * envelope.Level(t) * oscillator.Next(frequency), 0.0f, true);
        }
    };
    for (std::size_t i = 0; i < Melody.size(); ++i)
    {
        addNote(Melody[i], Beat * static_cast<float>(i), 0.5f, synth::Waveform::Triangle, 0.12f);
    }
    for (std::size_t i = 0; i < Bass.size(); ++i)
    {
        addNote(Bass[i], Beat * 4.0f * static_cast<float>(i), 0.6f, synth::Waveform::Sine, 0.35f);
    }
    // Melody and bass overlap and add up, so the level is fixed only after all notes are in. The
    // chime's peak of 0.35 sets it slightly above the tune.
    buffer.NormalizePeak(0.3f);
    return buffer.ToClip("AdTune");
}

// Three rising bell notes.
AudioClipPtr RenderChime(int sampleRate)
{
    constexpr std::array<int, 3> Notes{84, 88, 91};
    synth::SampleBuffer buffer(sampleRate, 1, synth::SampleBuffer::FramesFor(1.2f, sampleRate));
    for (std::size_t n = 0; n < Notes.size(); ++n)
    {
        synth::Oscillator oscillator(synth::Waveform::Sine, static_cast<float>(sampleRate));
        const synth::PercEnvelope envelope{0.003f, 0.25f, 0.8f};
        const float frequency = synth::NoteFrequency(static_cast<float>(Notes[n]));
        // The notes start at 0, 0.09 and 0.18 s and ring into each other; the last one ends at
        // 0.98 s, within the 1.2 s buffer.
        const int first = synth::SampleBuffer::FramesFor(0.09f * static_cast<float>(n), sampleRate);
        const int count = synth::SampleBuffer::FramesFor(envelope.Length, sampleRate);
        for (int i = 0; i < count; ++i)
        {
            const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
            buffer.Add(first + i, envelope.Level(t) * oscillator.Next(frequency));
        }
    }
    buffer.NormalizePeak(0.35f);
    return buffer.ToClip("AdChime");
}

// The clips are made once per output rate and kept: each video plays them again.
struct AdClips
{
    AudioClipPtr Tune;
    AudioClipPtr Chime;
};
const AdClips& ClipsFor(int sampleRate)
{
    // Entries of a std::map stay where they are when others are added, so the returned reference
    // remains valid.
    static std::map<int, AdClips> made;
    auto found = made.find(sampleRate);
    if (found == made.end())
    {
        found = made.emplace(sampleRate, AdClips{RenderTune(sampleRate), RenderChime(sampleRate)}).first;
    }
    return found->second;
}
} // namespace

SceneObject& DesktopAdVideo::Build(SceneObject& parent, DesktopAdNetwork& network)
{
    Engine& engine = parent.GetEngine();
    SceneObject& root = engine.CreateObject(ObjectName);
    root.GetTransform().SetParent(&parent.GetTransform(), false);
    root.SetActive(false); // fields first; everything wakes together
    root.AddComponent<Canvas>()->SortOrder = SortOrder;
    DesktopAdVideo& video = *root.AddComponent<DesktopAdVideo>();
    // Has to be set before ShowTime runs below, which reads the video's length from the network.
    video.Network = &network;

    RectTransform& backdrop = AddRect(root, "Backdrop");
    backdrop.FillParent();
    AddImage(backdrop, Backdrop); // a raycast target over the whole window: no touch reaches the game
    SceneObject& stage = backdrop.GetSceneObject();

    for (const ShapeLook& look : ShapeLooks)
    {
        RectTransform& rect = AddAnchored(stage, "Shape", glm::vec2(0.5f), look.Centre, glm::vec2(look.Size));
        // Softened, so that the headline over them stays easy to read.
        const glm::vec4 color{look.Color.r, look.Color.g, look.Color.b, look.Color.a * 0.7f};
        AddImage(rect, color, look.Size * look.Roundness).bRaycastTarget = false;
        // Keeps the resting point and the motion, because ShowTime overwrites the rect's own
        // position.
        video.Shapes.push_back({&rect, look.Centre, look.Reach, look.Speed, look.Phase});
    }

    RectTransform& badge = AddAnchored(stage, "AdBadge", {0.0f, 1.0f}, {40.0f, -40.0f}, {380.0f, 90.0f});
    // A radius of half the height, 45 of 90, rounds the ends fully; the chip (75 of 150) and the
    // close button (65 of 130) are made the same way.
    AddImage(badge, Badge, 45.0f).bRaycastTarget = false;
    RectTransform& badgeText = AddRect(badge.GetSceneObject(), "Label");
    badgeText.FillParent();
    AddText(badgeText, "AD  Rewarded", 40.0f, Backdrop);

    RectTransform& countdown = AddAnchored(stage, "Countdown", {0.5f, 1.0f}, {0.0f, -170.0f}, {800.0f, 80.0f});
    // Left empty here; ShowTime writes the first countdown before the card becomes visible.
    video.Countdown = &AddText(countdown, "", 48.0f, White);

    RectTransform& gift = AddAnchored(stage, "Gift", glm::vec2(0.5f), {0.0f, 120.0f}, glm::vec2(260.0f));
    AddGlyph(gift.GetSceneObject(), "Glyph", 240.0f, GiftGlyph, White);
    RectTransform& headline = AddAnchored(stage, "Headline", glm::vec2(0.5f), {0.0f, -110.0f}, {1000.0f, 130.0f});
    AddText(headline, "Tiny Islands", 110.0f, White);
    RectTransform& subline = AddAnchored(stage, "Subline", glm::vec2(0.5f), {0.0f, -220.0f}, {1000.0f, 70.0f});
    AddText(subline, "Build the island of your dreams!", 50.0f, Soft);

    RectTransform& chip = AddAnchored(stage, LearnMoreButtonName, glm::vec2(0.5f), {0.0f, -420.0f}, {560.0f, 150.0f});
    // Stays a raycast target, as the button on it needs the touches.
    AddImage(chip, ChipColor, 75.0f);
    chip.GetSceneObject().AddComponent<Button>()->Clicked.Subscribe(&video, &DesktopAdVideo::OnLearnMoreClicked);
    RectTransform& chipText = AddRect(chip.GetSceneObject(), "Label");
    chipText.FillParent();
    // Moves the label to the right to leave room for the play icon at the chip's left end.
    chipText.AnchoredPosition.x = 30.0f;
    AddText(chipText, "PLAY FREE", 60.0f, White);
    RectTransform& playIcon = AddAnchored(chip.GetSceneObject(), "Play", {0.0f, 0.5f}, {60.0f, 0.0f}, glm::vec2(70.0f));
    AddImage(playIcon, White).IconGlyph = PlayGlyph;
    playIcon.GetSceneObject().GetComponent<Image>()->bRaycastTarget = false;
    video.PlayChip = &chip;

    RectTransform& track = AddRect(stage, "Progress");
    // Anchored to both bottom corners, so with a width delta of 0 the track is exactly as wide as
    // the card.
    track.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    track.Pivot = {0.5f, 0.0f};
    track.SizeDelta = {0.0f, 18.0f};
    AddImage(track, Track).bRaycastTarget = false;
    RectTransform& fill = AddRect(track.GetSceneObject(), "Fill");
    // Both horizontal anchors start at the left edge, which makes the bar empty. ShowTime moves
    // only the right one, and since the size delta is zero the bar fills just that share of the
    // track.
    fill.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    fill.Pivot = {0.0f, 0.5f};
    fill.SizeDelta = glm::vec2(0.0f);
    AddImage(fill, Badge).bRaycastTarget = false;
    video.ProgressFill = &fill;

    RectTransform& close = AddAnchored(stage, CloseButtonName, {1.0f, 1.0f}, {-40.0f, -40.0f}, glm::vec2(130.0f));
    AddImage(close, CloseBack, 65.0f);
    close.GetSceneObject().AddComponent<Button>()->Clicked.Subscribe(&video, &DesktopAdVideo::OnCloseClicked);
    AddGlyph(close.GetSceneObject(), "Glyph", 70.0f, CloseGlyph, White);
    // Hidden until ShowTime finds that the network allows closing.
    close.GetSceneObject().SetActive(false);
    video.CloseButton = &close.GetSceneObject();

    // Without a mixer the card runs silently; Sound then stays empty, which Start and ShowTime
    // check for.
    if (AudioMixer* mixer = AudioMixer::Current())
    {
        const AdClips& clips = ClipsFor(mixer->GetSampleRate());
        AudioSource* sound = root.AddComponent<AudioSource>();
        sound->Clip = clips.Tune;
        sound->bLoop = true;
        video.Sound = sound;
        video.Chime = clips.Chime;
    }
    // Sets the opening pose and text while the root is still inactive, so the first visible frame
    // is already complete.
    video.ShowTime(0.0f);
    root.SetActive(true);
    return root;
}

bool DesktopAdVideo::IsCloseButtonShown() const
{
    // Tells what the card displays, which follows the network's own answer only at the next
    // ShowTime.
    const SceneObject* close = CloseButton.Get();
    return close && close->IsActiveSelf();
}

bool DesktopAdVideo::HasGrantedReward() const { return Network && Network->HasGrantedReward(); }

void DesktopAdVideo::Start()
{
    if (AudioSource* sound = Sound.Get())
    {
        sound->Play();
    }
}

// A card detached from its network falls back to the pose at time 0.
void DesktopAdVideo::Update() { ShowTime(Network ? Network->VideoSeconds() : 0.0f); }

void DesktopAdVideo::ShowTime(float seconds)
{
    for (const Shape& shape : Shapes)
    {
        if (RectTransform* rect = shape.Rect.Get())
        {
            // At 0 s the first shape, with phase 0, has sine 0 and cosine 1, so it stands at
            // {-260, 420 + 90} = {-260, 510}.
            rect->AnchoredPosition = shape.Centre + shape.Reach * glm::vec2(std::sin(shape.Speed.x * seconds + shape.Phase),
                                                                            std::cos(shape.Speed.y * seconds + shape.Phase));
            // The scale swings between 0.88 and 1.12.
            const float pulse = 1.0f + 0.12f * std::sin(2.3f * seconds + shape.Phase);
            rect->GetTransform().SetLocalScale(glm::vec3(pulse, pulse, 1.0f));
        }
    }
    if (RectTransform* chip = PlayChip.Get())
    {
        // The chip beats about once a second, between 0.95 and 1.05 of its size.
        const float beat = 1.0f + 0.05f * std::sin(6.0f * seconds);
        chip->GetTransform().SetLocalScale(glm::vec3(beat, beat, 1.0f));
    }
    // The fallback of 1 keeps the division below defined when there is no network.
    const float length = Network ? Network->GetSettings().VideoSeconds : 1.0f;
    if (RectTransform* fill = ProgressFill.Get())
    {
        // 2 s of a 5 s video give 0.4. The clamp is needed because the video stays on screen after
        // its full length until it is closed.
        fill->AnchorMax.x = std::clamp(seconds / length, 0.0f, 1.0f);
    }
    // The button is only ever switched on; it goes away together with the card.
    if (SceneObject* close = CloseButton.Get(); close && !close->IsActiveSelf() && Network && Network->IsCloseButtonShown())
    {
        close->SetActive(true);
    }
    // Read once, so that the label and the sound below act on the same answer.
    const bool bRewarded = HasGrantedReward();
    if (TextLabel* label = Countdown.Get())
    {
        if (bRewarded && !bEndShown)
        {
            label->Text = "Reward earned!";
            label->Color = Badge;
        }
        else if (!bRewarded)
        {
            // Rounds up, so 4.6 s left reads as 5 and 0.8 s as 1. The lower limit of 1 avoids "0
            // s" when the time is up but the reward not yet granted. The text is rebuilt only when
            // the number changes.
            const int left = std::max(1, static_cast<int>(std::ceil(length - seconds)));
            if (left != ShownCountdown)
            {
                ShownCountdown = left;
                label->Text = fmt::format("Reward in {} s", left);
            }
        }
    }
    if (bRewarded && !bEndShown)
    {
        // Set only here, after the label's own check of the flag above, so text and chime both
        // change once, in the same frame.
        bEndShown = true;
        if (AudioSource* sound = Sound.Get())
        {
            sound->Stop();
            sound->PlayOneShot(Chime);
        }
    }
}

void DesktopAdVideo::OnCloseClicked()
{
    if (Network)
    {
        // The network asks the engine to destroy this card during the call, so nothing of the card
        // should be used after it.
        Network->CloseVideo();
    }
}

void DesktopAdVideo::OnLearnMoreClicked()
{
    if (Network)
    {
        // Playback goes on after a click, and the network ignores further clicks on the same
        // video.
        Network->ClickVideo();
    }
}
} // namespace tessel::sdk
