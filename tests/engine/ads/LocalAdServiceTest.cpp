/*
 * Runs the local ad service in a test world and checks what its listeners hear, in which frame,
 * and what an ad does to the time scale and the sound. Requests are only taken down when called;
 * their answers come as frames run, so the tests call, run frames and then read. Two lists collect
 * the results: `lines` holds what the Recorder component heard, `activity` what the service
 * reports of itself, even when no listener is left. A showing needs a start, then a fetch, then a
 * present, each followed by a frame, and the fixture's helpers bundle the first two.
 */
#include "engine/ads/LocalAdService.h"

#include "engine/ads/AdInterstitial.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/PointerDispatcher.h"
#include "tests/support/WorldFixture.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Lines = std::vector<std::string>;

// The placement used unless a case needs a second or an unknown one.
constexpr std::string_view P = "Interstitial_Android";

/// Hears every answer, as "FRAME what ...": what a started or ended ad found the time scale and the sound at.
class Recorder final : public eng::Behavior,
                       public eng::AdInitListener,
                       public eng::AdLoadListener,
                       public eng::AdShowListener {
public:
    // Must point at the test's list before an answer can come, since Put follows it unchecked. The
    // list belongs to the fixture, so it can still be read after the recorder is destroyed.
    Lines* lines = nullptr;
    // Off by default, as an update line per frame would drown the answers; turned on to see
    // whether an answer comes before the frame's updates.
    bool recordUpdates = false;

    void OnAdServiceReady() override { Put("ready"); }
    void OnAdServiceFailed(eng::AdInitError error, std::string_view message) override {
        Put(fmt::format("start failed {} {}", eng::AdName(error), message));
    }
    void OnAdFetched(std::string_view placement) override { Put(fmt::format("fetched {}", placement)); }
    void OnAdFetchFailed(std::string_view placement, eng::AdLoadError error, std::string_view message) override {
        Put(fmt::format("fetch failed {} {} {}", placement, eng::AdName(error), message));
    }
    void OnAdPresentFailed(std::string_view placement, eng::AdShowError error, std::string_view message) override {
        Put(fmt::format("present failed {} {} {}", placement, eng::AdName(error), message));
    }
    void OnAdPresentStarted(std::string_view placement) override {
        // The state is read inside the callback, so the line tells what the listener finds at that
        // moment and not what holds after the frame.
        Put(fmt::format("started {} {}", placement, GameState()));
    }
    void OnAdPresentClicked(std::string_view placement) override { Put(fmt::format("clicked {}", placement)); }
    void OnAdPresentEnded(std::string_view placement, eng::AdEnding ending) override {
        // Here the same reading shows whether time and sound were given back before the listener
        // was told.
        Put(fmt::format("ended {} {} {}", placement, eng::AdName(ending), GameState()));
    }
    void OnUpdate() override {
        if (recordUpdates) Put("update");
    }

private:
    std::string GameState() const {
        // With no audio system in the world this reads as sound, not as an error.
        const auto* audio = GetWorld().GetService<eng::AudioSystem>();
        return fmt::format("scale {} {}", GetWorld().TimeScale(), audio && audio->Muted() ? "muted" : "sound");
    }
    // The frame number in front lets a test check when an answer came, as in "1 ready".
    void Put(const std::string& what) { lines->push_back(fmt::format("{} {}", GetWorld().GetTime().frameCount, what)); }
};

/// Quick ads: half a second long, skippable after a quarter.
eng::LocalAdSettings Quick() {
    eng::LocalAdSettings s;
    // At the fixture's sixty frames a second this makes 30 frames of ad, with the skip control
    // from the 15th.
    s.adSeconds = 0.5f;
    s.skipAfterSeconds = 0.25f;
    return s;
}

class LocalAdServiceTest : public test::WorldFixture {
protected:
    LocalAdServiceTest() {
        // The members are built by now, so the screen's address can be handed out; the destructor
        // takes it back.
        W().SetService(&screen);
        // The recorder lives in the world as a component, which lets a test destroy it like any
        // game object.
        recorder = &W().CreateObject("Listener").AddComponent<Recorder>();
        recorder->lines = &lines;
        ads->activity.Add([this](const eng::AdActivity& a) {
            std::string line = fmt::format("{} {}", a.operation, a.step);
            // Empty parts are left out, so a delivered start reads "start ready" and one whose
            // listener is gone "start ready undelivered".
            const std::string_view parts[] = {a.placementId, a.outcome, a.delivered ? "" : "undelivered"};
            for (std::string_view part : parts)
                if (!part.empty()) line += fmt::format(" {}", part);
            activity.push_back(std::move(line));
        });
    }
    // The world belongs to the base class and outlives the screen, so it must not keep a pointer
    // to it.
    ~LocalAdServiceTest() override { W().SetService<eng::Screen>(nullptr); }

public:
    using WorldFixture::Frames;

    /// The service started (answered in one frame), with the answer's line taken.
    void Start() {
        ads->StartService("1234", false, *recorder);
        Frames(1);
        // Drops the ready line but leaves `activity` alone, which keeps the whole history.
        lines.clear();
    }
    /// Started, with an ad fetched for `placement`.
    void StartAndFetch(std::string_view placement = P) {
        Start();
        // The fetch is answered in the next frame, like the start, so it takes a frame of its own.
        ads->Fetch(placement, *recorder);
        Frames(1);
        lines.clear();
    }
    /// Frames until the service no longer presents (at most `limit`); the frames run.
    int FramesUntilEnded(int limit = 600) {
        int n = 0;
        // The limit keeps an ad that does not end from hanging the test; the caller then gets the
        // limit as the count.
        while (ads->Presenting() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }
    /// A tap on the UI object of that name in the next frame.
    void Press(std::string_view name) {
        const auto info = pointers.Locate(name);
        // On failure this leaves Press alone, not the test that called it, which runs on without a
        // tap.
        ASSERT_TRUE(info.has_value()) << "no UI object " << name;
        const eng::Vector2 at = eng::WidgetCentre(*info);
        // Down and up at one point, both queued now and handled when the next frame runs.
        input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Down, at, 1000));
        input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Up, at, 1000));
    }
    std::uint64_t Frame() { return W().GetTime().frameCount; }

    Lines lines;
    Lines activity;
    eng::Screen screen{1280, 720};
    eng::Input input{W()};
    eng::PointerDispatcher pointers{W()};
    eng::AudioSystem audio{W()};
    // Declared after the screen, input, pointers and sound, and thus destroyed before them; the
    // lists its callbacks write to also outlive it.
    std::unique_ptr<eng::LocalAdService> ads = std::make_unique<eng::LocalAdService>(W(), Quick());
    Recorder* recorder = nullptr;
};

TEST_F(LocalAdServiceTest, AnswersComeInStepTwoOfTheNextFrameNeverInsideTheCall) {
    // Frame 1 then holds two lines, and their order shows that the answer comes ahead of the
    // updates.
    recorder->recordUpdates = true;
    ads->StartService("1234", true, *recorder);
    // An answer given inside the call would already be here.
    EXPECT_THAT(lines, IsEmpty());
    EXPECT_FALSE(ads->Started());
    Frames(1);
    EXPECT_THAT(lines, ElementsAre("1 ready", "1 update")) << "before the frame's updates";
    EXPECT_TRUE(ads->Started());
    EXPECT_EQ(ads->GameId(), "1234");
    EXPECT_TRUE(ads->TestMode());
}

TEST_F(LocalAdServiceTest, AnAdPausesAndSilencesTheGameForItsLengthInRealTime) {
    StartAndFetch();
    // A scale other than 1, so that giving it back can be told from resetting it.
    W().SetTimeScale(0.5f);
    ads->Present(P, *recorder);
    EXPECT_TRUE(ads->Presenting());
    EXPECT_EQ(W().TimeScale(), 0.5f) << "nothing changes before the ad starts";
    EXPECT_EQ(W().FindObject(eng::AdInterstitial::ROOT), nullptr);

    Frames(1);
    const std::uint64_t started = Frame();
    EXPECT_THAT(lines, ElementsAre(fmt::format("{} started {} scale 0 muted", started, P)));
    eng::SceneObject* panel = W().FindObject(eng::AdInterstitial::ROOT);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetScene(), &W().KeptScene());
    ASSERT_NE(ads->Interstitial(), nullptr);
    // Half a second is left and the text reads 1, so the countdown rounds up to whole seconds.
    EXPECT_EQ(ads->Interstitial()->CountdownText(), "Ad ends in 1");
    EXPECT_TRUE(pointers.Locate(eng::AdInterstitial::PLACEMENT).has_value());
    EXPECT_FALSE(pointers.Locate(eng::AdInterstitial::TEST_MODE).has_value()) << "a real ad";
    // The middle of the 1280 by 720 screen: the panel there takes the pointer, so a tap cannot
    // reach the game beneath.
    EXPECT_EQ(pointers.HitTest({640.0f, 360.0f}), W().FindObject(eng::AdInterstitial::PANEL)) << "over the game";

    lines.clear();
    // Half a second of real frames, though game time stands still.
    EXPECT_EQ(FramesUntilEnded(), 30);
    EXPECT_THAT(lines, ElementsAre(fmt::format("{} ended {} WATCHED scale 0.5 sound", started + 30, P)))
        << "given back before the listener hears the end";
    EXPECT_EQ(W().FindObject(eng::AdInterstitial::ROOT), nullptr);
    EXPECT_EQ(ads->Interstitial(), nullptr);
}

// One way for an ad to end, with what the game had set before it. `ended` is part of the line the
// listener gets, or null when it is to hear nothing.
struct EndingCase {
    const char* name;
    float scaleBefore;
    bool mutedBefore;
    bool playerSkips;
    bool serviceGoes; // the service is destroyed while the ad shows
    const char* ended;

    // GoogleTest prints a struct it does not know as raw bytes; this puts the case's name in its
    // output instead.
    friend void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }
};

class AdEndingTest : public LocalAdServiceTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(AdEndingTest, TimeAndSoundComeBackAsTheyWere) {
    const EndingCase& c = GetParam();
    auto settings = Quick();
    settings.playerSkips = c.playerSkips;
    // Set before the service starts, so one group of settings holds for the start, the fetch and
    // the ad.
    ads->SetSettings(settings);
    StartAndFetch();
    W().SetTimeScale(c.scaleBefore);
    audio.SetMuted(c.mutedBefore);
    ads->Present(P, *recorder);
    // One frame starts the ad and one more runs it. It is then still showing, so the scale must be
    // 0 and the sound muted, whatever they were before.
    Frames(2);
    ASSERT_EQ(W().TimeScale(), 0.0f);
    ASSERT_TRUE(audio.Muted());
    lines.clear();

    // Destroying the service in mid-ad must also undo the pause and the muting, although the
    // listener is not told of an end.
    if (c.serviceGoes)
        ads.reset();
    else
        FramesUntilEnded();
    // One frame more, in which a stray late answer would still show up.
    Frames(1);

    EXPECT_EQ(W().TimeScale(), c.scaleBefore);
    EXPECT_EQ(audio.Muted(), c.mutedBefore);
    EXPECT_EQ(W().FindObject(eng::AdInterstitial::ROOT), nullptr);
    // With a single matcher, ElementsAre also demands that exactly one line came.
    if (c.ended)
        EXPECT_THAT(lines, ElementsAre(::testing::HasSubstr(c.ended)));
    else
        EXPECT_THAT(lines, IsEmpty());
}

// The cases with a slowed or muted game tell giving back from plain resetting to 1 and sound.
// SkippedByThePlayer needs no press: the playerSkips setting alone brings the skip about.
INSTANTIATE_TEST_SUITE_P(Endings, AdEndingTest,
                         ::testing::Values(EndingCase{"Watched", 1.0f, false, false, false, "WATCHED"},
                                           EndingCase{"WatchedInSlowMotionWhileMuted", 0.2f, true, false, false,
                                                      "WATCHED"},
                                           EndingCase{"SkippedByThePlayer", 1.0f, false, true, false, "SKIPPED"},
                                           EndingCase{"ServiceGoneMidAd", 0.5f, true, false, true, nullptr}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(LocalAdServiceTest, TheSkipControlAppearsAfterItsDelayAndAPressOnItSkips) {
    StartAndFetch();
    ads->Present(P, *recorder);
    Frames(1); // started
    lines.clear();
    // 14 frames are 0.233 seconds, just short of the delay of 0.25; the 15th reaches it.
    Frames(14);
    EXPECT_FALSE(ads->Interstitial()->SkipShown());
    EXPECT_FALSE(pointers.Locate(eng::AdInterstitial::SKIP_BUTTON).has_value());
    Frames(1); // a quarter of a second in
    ASSERT_TRUE(ads->Interstitial()->SkipShown());

    Press(eng::AdInterstitial::SKIP_BUTTON);
    Frames(1); // the press lands in this frame's pointer phase
    EXPECT_THAT(lines, IsEmpty());
    // The skip is answered one frame after the press was handled, with time and sound already
    // back.
    Frames(1);
    EXPECT_THAT(lines, ElementsAre(fmt::format("{} ended {} SKIPPED scale 1 sound", Frame(), P)));
    EXPECT_FALSE(ads->Presenting());
}

TEST_F(LocalAdServiceTest, APressOnTheAdIsAClickAndTheAdGoesOn) {
    StartAndFetch();
    ads->Present(P, *recorder);
    Frames(1);
    lines.clear();
    Press(eng::AdInterstitial::PLACEMENT); // a label over the ad: the press goes through to it
    // One frame for the press to land and one for the answer, so the line carries the second
    // frame's number.
    Frames(2);
    EXPECT_THAT(lines, ElementsAre(fmt::format("{} clicked {}", Frame(), P)));
    EXPECT_TRUE(ads->Presenting());
    // A click must not cut the ad short: it runs out and ends as WATCHED.
    FramesUntilEnded();
    EXPECT_THAT(lines.back(), ::testing::HasSubstr("WATCHED"));
}

TEST_F(LocalAdServiceTest, TestAdsSayTheyAre) {
    // True asks for test mode. StartAndFetch passes false, and under it the label is absent.
    ads->StartService("1234", true, *recorder);
    Frames(1);
    ads->Fetch(P, *recorder);
    Frames(1);
    ads->Present(P, *recorder);
    Frames(1);
    EXPECT_TRUE(pointers.Locate(eng::AdInterstitial::TEST_MODE).has_value());
}

// A state in which Present must be refused. `answer` is the error's name and the message, as the
// recorder writes them.
struct RefusalCase {
    const char* name;
    // Brings the service into that state. It is called from outside the fixture's class, so the
    // helpers it uses have to be public.
    std::function<void(LocalAdServiceTest&, eng::LocalAdService&, Recorder&)> before;
    std::string placement;
    const char* answer;

    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class PresentRefusalTest : public LocalAdServiceTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PresentRefusalTest, IsAnsweredNextFrameAndLeavesTheGameAlone) {
    const RefusalCase& c = GetParam();
    c.before(*this, *ads, *recorder);
    // True in the AnotherShowing case alone; the refusal must not end that other ad.
    const bool othersAd = ads->Presenting();
    lines.clear();
    ads->Present(c.placement, *recorder);
    EXPECT_THAT(lines, IsEmpty());
    Frames(1);
    // Contains rather than ElementsAre: in AnotherShowing the first ad's started line can come in
    // the same frame.
    EXPECT_THAT(lines, ::testing::Contains(fmt::format("{} present failed {} {}", Frame(), c.placement, c.answer)));
    EXPECT_EQ(ads->Presenting(), othersAd);
    // Another ad that is showing holds the scale at 0, so this can be asked only without one.
    if (!othersAd) {
        EXPECT_EQ(W().TimeScale(), 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, PresentRefusalTest,
    ::testing::Values(RefusalCase{"NotStarted", [](auto&, auto&, auto&) {}, std::string(P),
                                  "NOT_STARTED the ad service has not started"},
                      RefusalCase{"NothingFetched", [](auto& f, auto&, auto&) { f.Start(); }, std::string(P),
                                  "NOT_READY no ad has been fetched for the placement"},
                      RefusalCase{"FetchedForAnother",
                                  [](auto& f, auto&, auto&) { f.StartAndFetch("Interstitial_iOS"); }, std::string(P),
                                  "NOT_READY no ad has been fetched for the placement"},
                      RefusalCase{"UsedUp",
                                  [](auto& f, auto& service, auto& r) {
                                      // One fetch is good for one showing: this ad runs to its end
                                      // and leaves nothing for a second Present.
                                      f.StartAndFetch();
                                      service.Present(P, r);
                                      f.FramesUntilEnded();
                                  },
                                  std::string(P), "NOT_READY no ad has been fetched for the placement"},
                      RefusalCase{"AnotherShowing",
                                  [](auto& f, auto& service, auto& r) {
                                      f.StartAndFetch();
                                      // Both placements have an ad, so the refusal cannot be for
                                      // want of one. No frame runs after the Present below, which
                                      // shows that an ad blocks others from the call on, before it
                                      // has started.
                                      service.Fetch("Interstitial_iOS", r);
                                      f.Frames(1);
                                      service.Present(P, r);
                                  },
                                  "Interstitial_iOS", "ALREADY_SHOWING another ad is showing"},
                      RefusalCase{"UnknownPlacement",
                                  [](auto& f, auto& service, auto&) {
                                      auto s = Quick();
                                      // Once a list is given, a placement outside it is unknown.
                                      // Quick sets no list, and there Interstitial_iOS is
                                      // accepted.
                                      s.placements = {std::string(P)};
                                      service.SetSettings(s);
                                      f.Start();
                                  },
                                  "Banner", "UNKNOWN_PLACEMENT no placement 'Banner'"},
                      RefusalCase{"ToldToFail",
                                  [](auto& f, auto& service, auto&) {
                                      auto s = Quick();
                                      // Start and fetch go well, so the refusal comes from this
                                      // setting and not from an earlier step.
                                      s.present = {true, eng::AdShowError::PlayerError, "the player broke"};
                                      service.SetSettings(s);
                                      f.StartAndFetch();
                                  },
                                  std::string(P), "PLAYER_ERROR the player broke"}),
    [](const auto& param) { return std::string(param.param.name); });

struct FailureCase {
    const char* name;
    // Changes a copy of the Quick settings before the service gets them.
    std::function<void(eng::LocalAdSettings&)> settings;
    const char* gameId;
    const char* answer; // of the start, or (when it is ready) of a fetch of P

    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class StartAndFetchFailureTest : public LocalAdServiceTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartAndFetchFailureTest, IsAnsweredWithItsErrorAndMessage) {
    const FailureCase& c = GetParam();
    auto s = Quick();
    c.settings(s);
    ads->SetSettings(s);
    ads->StartService(c.gameId, false, *recorder);
    Frames(1);
    // Called whether or not the start succeeded: FetchBeforeStart counts on the start having
    // failed first.
    ads->Fetch(P, *recorder);
    Frames(1);
    // Start and fetch both leave a line, and a line begins with its frame number, so the expected
    // answer is looked for among them by its ending.
    EXPECT_THAT(lines, ::testing::Contains(::testing::EndsWith(c.answer)));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, StartAndFetchFailureTest,
    ::testing::Values(
        FailureCase{"NoGameId", [](auto&) {}, "", "start failed INVALID_GAME_ID no game id was given"},
        FailureCase{"StartToldToFail",
                    [](auto& s) {
                        s.start = {true, eng::AdInitError::AdBlockerDetected, "blocked"};
                    },
                    "1234", "start failed AD_BLOCKER_DETECTED blocked"},
        FailureCase{"FetchBeforeStart",
                    [](auto& s) {
                        // The start fails here just to leave the service unstarted; the expected
                        // line is the fetch's.
                        s.start = {true, eng::AdInitError::InternalError, "down"};
                    },
                    "1234", "fetch failed Interstitial_Android NOT_STARTED the ad service has not started"},
        FailureCase{"NoFill", [](auto& s) { s.fillRate = 0.0f; }, "1234",
                    "fetch failed Interstitial_Android NO_FILL no ad to fill the placement"},
        FailureCase{"UnknownPlacement", [](auto& s) { s.placements = {"Interstitial_iOS"}; }, "1234",
                    "fetch failed Interstitial_Android UNKNOWN_PLACEMENT no placement 'Interstitial_Android'"},
        FailureCase{"FetchToldToFail",
                    [](auto& s) {
                        // The start is left to succeed, so that the fetch gets as far as this
                        // failure.
                        s.fetch = {true, eng::AdLoadError::Timeout, "too slow"};
                    },
                    "1234", "fetch failed Interstitial_Android TIMEOUT too slow"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(LocalAdServiceTest, AnswerDelaysAreRealSecondsEvenWhileTimeStandsStill) {
    auto s = Quick();
    // At scale 0 game time stands still, so a delay counted in it would not run out. In real time
    // 29 frames are 0.483 seconds and the 30th makes 0.5.
    s.answerSeconds = 0.5f;
    ads->SetSettings(s);
    W().SetTimeScale(0.0f);
    ads->StartService("1234", false, *recorder);
    Frames(29);
    EXPECT_THAT(lines, IsEmpty());
    Frames(1);
    EXPECT_THAT(lines, ElementsAre("30 ready"));
}

TEST_F(LocalAdServiceTest, APartialFillRateDrawsFromTheWorldsSeededNumbers) {
    // Makes the same requests from a given seed and returns their outcomes as a string such as
    // "+-+", a plus for a fetched ad and a minus for NO_FILL.
    auto fetches = [this](std::uint64_t seed) {
        // Seeded before the start and the fetches, so that two runs with one seed draw from the
        // same point.
        W().SetSeed(seed);
        auto s = Quick();
        s.fillRate = 0.5f;
        ads->SetSettings(s);
        Start();
        // With forty draws at one half, a single outcome throughout is next to impossible, and the
        // fixed seed makes the result repeatable.
        for (int i = 0; i < 40; ++i)
            ads->Fetch(P, *recorder);
        Frames(1);
        std::string outcomes;
        for (const std::string& line : lines)
            outcomes += line.find("NO_FILL") != std::string::npos ? '-' : '+';
        lines.clear();
        return outcomes;
    };
    const std::string first = fetches(7);
    EXPECT_NE(first.find('+'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
    // The same seed must give the same string, though the service has been started and used
    // before.
    EXPECT_EQ(fetches(7), first);
}

TEST_F(LocalAdServiceTest, AListenerDestroyedBeforeItsAnswerHearsNothingAndTheAdStillEnds) {
    StartAndFetch();
    // Both requests are still waiting for a frame when their listener is destroyed, so the service
    // has to notice that it is gone before answering.
    ads->Present(P, *recorder);
    ads->StartService("1234", false, *recorder);
    W().Destroy(recorder->Object());
    // Time and sound come back through the ad running its course, which must not depend on a
    // listener.
    FramesUntilEnded();
    Frames(1);
    EXPECT_THAT(lines, IsEmpty());
    EXPECT_EQ(W().TimeScale(), 1.0f);
    EXPECT_FALSE(audio.Muted());
    // The activity log still shows the answers that reached no listener, marked as undelivered.
    EXPECT_THAT(activity, ::testing::Contains("present ended Interstitial_Android WATCHED undelivered"));
    EXPECT_THAT(activity, ::testing::Contains("start ready undelivered"));
}

TEST_F(LocalAdServiceTest, ActivityReportsEveryRequestAndAnswerInOrder) {
    ads->StartService("1234", false, *recorder);
    Frames(1);
    ads->Fetch(P, *recorder);
    Frames(1);
    ads->Present(P, *recorder);
    Frames(1);
    // A press on the panel itself, to get a click between the ad's start and its end.
    Press(eng::AdInterstitial::PANEL);
    FramesUntilEnded();
    // An exact list: requests stand before their answers, and an extra or missing entry fails the
    // test. The start request carries the game id where the others carry the placement.
    EXPECT_THAT(activity, ElementsAre("start request 1234", "start ready", "fetch request Interstitial_Android",
                                      "fetch fetched Interstitial_Android", "present request Interstitial_Android",
                                      "present started Interstitial_Android", "present clicked Interstitial_Android",
                                      "present ended Interstitial_Android WATCHED"));
}

} // namespace
