// Replay files: what the recorder writes plays back as the same input frame by frame; hand-written
// files read as documented; bad files are refused with their file and JSON path, never half-read.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/Replay.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInput.h"
#include "tests/engine/input/InputTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Two ways into the replay format are exercised here: a full round trip and the parser on its own.
// In the round trip, synthetic SDL events go through SdlInput, wrapped by an InputRecorder, into
// Input; the saved file is then loaded into a ScriptedInput and run on a second clock. The two
// runs are compared as one Snapshot string per frame, so what must match is what a game reads, not
// only the event list. The parser tests work on text in memory and on fixture files. Input is
// global, so it is reset around each test and before a test swaps the recorder for the player.
const std::string kFixtures = std::string(ROLLWORK_FIXTURES_DIR) + "/input/";

// Input is static state shared by the whole test program. Resetting on both sides keeps held keys,
// axis values and the installed backend of one test out of the next.
class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

// SDL copies the event into its own queue, so the caller may reuse its variable at once.
// SDL_PushEvent returns 1 only when the event was queued; 0 means an event filter dropped it.
// ASSERT_EQ returns from this helper alone: the failure is recorded, but the calling test runs on.
void Push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Synthetic SDL input for frame `i` of a session: keys, mouse, fingers, stick, text, focus.
void SessionFrame(int i) {
    SDL_Event e{};
    // SDL_Event is a union, so `e` is zeroed before each key to leave no bytes of the previous
    // event in it. This is what lets one frame push several events, as in frames 9, 12 and 20.
    auto key = [&](SDL_Keycode sym, bool down) {
        e = SDL_Event{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        Push(e);
    };
    switch (i) {
        case 2:
            key(SDLK_d, true);
            break;
        case 9:
            key(SDLK_UP, true);
            key(SDLK_d, false);
            break;
        case 12:
            // Down and up reach the same frame, so the key is never held at a frame's end.
            // Snapshot then prints "Space:du" without the "h".
            key(SDLK_SPACE, true);
            key(SDLK_SPACE, false);
            break;
        case 14:
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = 300;
            e.button.y = 200;
            Push(e);
            break;
        case 15:
        case 16:
            e.type = SDL_MOUSEMOTION;
            // Frame 15 gives x = 300 + 255 = 555 and frame 16 gives 300 + 272 = 572, which is
            // where the button is released in frame 18.
            e.motion.x = 300 + 17 * i;
            e.motion.y = 190;
            Push(e);
            break;
        case 18:
            e.type = SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = 572;
            e.button.y = 190;
            Push(e);
            break;
        case 20:
            e.type = SDL_CONTROLLERAXISMOTION;
            e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
            // SDL sticks range from -32768 to 32767, so this is about 64% to the left. It is not
            // centred again before the focus loss in frame 27.
            e.caxis.value = -21000;
            Push(e);
            key(SDLK_UP, false);
            break;
        case 22:
            e.type = SDL_TEXTINPUT;
            SDL_strlcpy(e.text.text, "hi", sizeof(e.text.text));
            Push(e);
            // The text event's bytes overlap the wheel fields in the union, so they are cleared
            // before the wheel event is filled in.
            e = SDL_Event{};
            e.type = SDL_MOUSEWHEEL;
            e.wheel.preciseY = 1.5f;
            Push(e);
            break;
        case 24:
            e.type = SDL_FINGERDOWN;
            // SDL's finger ids are arbitrary, and its finger coordinates are fractions of the
            // window from 0 to 1. This finger is never lifted: the focus loss in frame 27 has to
            // cancel it, and it is reported there as finger 0.
            e.tfinger.fingerId = 77;
            e.tfinger.x = 0.3f;
            e.tfinger.y = 0.6f;
            Push(e);
            break;
        case 26:
            e.type = SDL_FINGERMOTION;
            e.tfinger.fingerId = 77;
            e.tfinger.x = 0.35f;
            e.tfinger.y = 0.61f;
            Push(e);
            break;
        case 27:
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            Push(e);
            break;
        case 29:
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            Push(e);
            break;
        default:
            break;
    }
}

TEST_F(ReplayTest, RecordedSessionPlaysBackFrameByFrame) {
    constexpr int kFrames = 40;
    testsupport::TempDir dir;
    inputtest::Clock clock;
    clock.Steps(100);  // the recording starts well after the clock did

    auto recorder = std::make_unique<InputRecorder>(std::make_unique<SdlInput>(), clock.frame);
    // Input takes ownership of the recorder, so this raw pointer is used only until the
    // Input::Reset below.
    InputRecorder* rec = recorder.get();
    Input::SetBackend(std::move(recorder));
    clock.Step();  // the recording starts here, with whatever SDL had queued
    std::vector<std::string> live;
    for (int i = 0; i < kFrames; ++i) {
        SessionFrame(i);
        clock.Step();
        live.push_back(inputtest::Snapshot());
    }
    // Guards against an empty success, since two runs without input would compare equal.
    // SessionFrame pushes 17 SDL events in all.
    ASSERT_GT(rec->replay().events.size(), 15u);
    ASSERT_TRUE(rec->Save(dir / "session.json"));
    std::size_t recorded = rec->replay().events.size();

    Input::Reset();
    Replay replay;
    ASSERT_TRUE(LoadReplay(dir / "session.json", replay));
    EXPECT_EQ(replay.events.size(), recorded);
    EXPECT_FLOAT_EQ(replay.frameSeconds, clock.frame);
    Input::SetBackend(std::make_unique<ScriptedInput>(replay.events));
    inputtest::Clock playback;  // a fresh clock from 0
    // Axes ease by the frame length, so playback needs the recorded length for its values to
    // match, not only its event times.
    playback.frame = replay.frameSeconds;
    // Stands for the live run's step that started the recording. Both loops then read frame i at i
    // + 1 frames after the start; without this step, played[i] would line up with live[i - 1].
    playback.Step();
    std::vector<std::string> played;
    for (int i = 0; i < kFrames; ++i) {
        playback.Step();
        played.push_back(inputtest::Snapshot());
    }
    for (int i = 0; i < kFrames; ++i) EXPECT_EQ(played[i], live[i]) << "frame " << i;
    // The session did reach the parts that matter.
    EXPECT_NE(live[12].find("Space:du"), std::string::npos) << live[12];
    // SDL counts y downward from the top and Input upward from the bottom: the click at y = 200
    // reads as 720 - 200 = 520.
    EXPECT_NE(live[14].find("ptr:down#0@(300,520)"), std::string::npos) << live[14];
    EXPECT_NE(live[27].find("ptr:cancel#0"), std::string::npos) << live[27];
}

TEST_F(ReplayTest, WrittenFileReadsBackTheSameEvents) {
    Replay replay;
    replay.frameSeconds = 0.02f;
    // One event of each kind, with values that are easy to lose: a quote and a multi-byte
    // character in the text, fractions, and a time of 1/3 that needs all the digits of a double.
    // That last time is also earlier than those before it, so the final comparison shows that
    // writing and parsing keep the given order and do not sort.
    replay.events = {
        InputEvent::MakeKey(0.0, KeyCode::LeftShift, true),
        InputEvent::MakeAxis(0.1, InputAxis::Vertical, -0.123456f),
        InputEvent::MakePointer(0.2, PointerEventType::Cancel, 3, {1.5f, 1919.25f}),
        InputEvent::MakeMouseButton(0.3, 2, false, {0.1f, 0.2f}),
        InputEvent::MakeMouseMove(0.3, {7, 8}),
        InputEvent::MakeScroll(0.4, {-1, 0.5f}),
        InputEvent::MakeText(0.5, "\"quoted\" \xE4\xB8\xAD"),
        InputEvent::MakeFocus(0.6, false),
        InputEvent::MakePause(0.7, true),
        InputEvent::MakeQuit(1.0 / 3.0),
    };
    std::string text = ReplayToJson(replay);
    EXPECT_NE(text.find("\"frameSeconds\": 0.02,"), std::string::npos)
        << text;  // short numbers, not 0.0199999...
    // The leading line break in the pattern pins one event per line, which keeps replay files
    // readable and easy to diff.
    EXPECT_NE(text.find("\n  {\"t\":0.1,\"axis\":\"Vertical\",\"value\":-0.123456}"), std::string::npos)
        << text;

    Replay back;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseReplay(text, "mem", back, errors)) << (errors.empty() ? "" : errors[0]);
    // Exact equality on purpose: the short decimal has to parse back to the very same float.
    EXPECT_EQ(back.frameSeconds, 0.02f);
    EXPECT_EQ(back.events, replay.events);
}

TEST_F(ReplayTest, HandWrittenFixturePlays) {
    Replay replay;
    ASSERT_TRUE(LoadReplay(kFixtures + "demo.json", replay));
    ASSERT_EQ(replay.events.size(), 15u);
    EXPECT_EQ(replay.events[2], InputEvent::MakeKey(1.0, KeyCode::Space, true));
    EXPECT_EQ(replay.events[4], InputEvent::MakePointer(2.0, PointerEventType::Down, 0, {540, 400}));

    auto script = std::make_unique<ScriptedInput>(replay.events);
    ScriptedInput* s = script.get();
    Input::SetBackend(std::move(script));
    inputtest::Clock clock;
    clock.frame = replay.frameSeconds;
    bool tapped = false, dragged = false, paused = false;
    // The frame limit ends the loop if the script never delivers its quit.
    for (int i = 0; i < 600 && !Input::quitRequested(); ++i) {
        clock.Step();
        // Both edges in one frame mean that the press and the release were delivered together. The
        // flags gather over the whole run because each of these states is gone again in later
        // frames.
        tapped = tapped || (Input::GetKeyDown(KeyCode::Space) && Input::GetKeyUp(KeyCode::Space));
        for (const PointerEvent& p : Input::PointerEvents())
            dragged = dragged || (p.type == PointerEventType::Move && p.position == glm::vec2(700, 400));
        paused = paused || Input::isPaused();
    }
    EXPECT_TRUE(tapped);
    EXPECT_TRUE(dragged);
    EXPECT_TRUE(paused);
    EXPECT_TRUE(Input::quitRequested());
    EXPECT_TRUE(s->finished());
    // The loop stops in the first frame that has reached the quit at 6 s, so the elapsed time can
    // be past it by up to one frame.
    EXPECT_NEAR(s->elapsed(), 6.0, clock.frame);
}

TEST_F(ReplayTest, BadFilesAreRefusedWithTheirPath) {
    struct Case {
        const char* text;
        // Looked for as a part of the first error, so some cases leave out the file name and give
        // only the JSON path or the reason.
        const char* error;
    };
    // The extreme numbers fail at different stages. 1e999 overflows even a double, so the JSON
    // itself is refused. 1e39 fits a double but exceeds the largest float, about 3.4e38. 1e-50 is
    // positive as a double but becomes 0 as a float, which falls outside (0, 1].
    const Case cases[] = {
        {"", "x.json: $: not valid JSON"},
        {"{\"version\": 1, \"events\": [", "x.json: $: not valid JSON"},
        {"{\"version\": 1, \"events\": [{\"t\": 1e999, \"quit\": true}]}", "x.json: $: not valid JSON"},
        {"[1, 2]", "x.json: $: not a JSON object"},
        {"{\"events\": []}", "x.json: $: missing \"version\""},
        {"{\"version\": 2, \"events\": []}", "x.json: $.version: version 2 is not 1"},
        {"{\"version\": 1}", "x.json: $: missing \"events\""},
        {"{\"version\": 1, \"events\": {}}", "x.json: $.events: not an array"},
        {"{\"version\": 1, \"frameSeconds\": 0, \"events\": []}",
         "x.json: $.frameSeconds: not within (0, 1]"},
        {"{\"version\": 1, \"frameSeconds\": 1e-50, \"events\": []}",
         "x.json: $.frameSeconds: not within (0, 1]"},
        {"{\"version\": 1, \"events\": [{\"t\": 1, \"mouse\": \"move\", \"x\": 1e39, \"y\": 1}]}",
         "x.json: $.events[0].x: too large"},
        {"{\"version\": 1, \"events\": [{\"t\": 1, \"scroll\": [0, -1e39]}]}",
         "$.events[0].scroll: not [x, y]"},
        {"{\"version\": 1, \"events\": [], \"extra\": 1}", "x.json: $: unknown member \"extra\""},
        {"{\"version\": 1, \"events\": [7]}", "x.json: $.events[0]: not an object"},
        {"{\"version\": 1, \"events\": [{\"t\": 1}]}", "x.json: $.events[0]: no event kind"},
        {"{\"version\": 1, \"events\": [{\"t\": 1, \"key\": \"A\", \"text\": \"a\"}]}",
         "more than one event kind"},
        {"{\"version\": 1, \"events\": [{\"key\": \"A\", \"down\": true}]}",
         "x.json: $.events[0]: missing \"t\""},
        {"{\"version\": 1, \"events\": [{\"t\": -1, \"quit\": true}]}",
         "x.json: $.events[0].t: negative time"},
        {"{\"version\": 1, \"events\": [{\"t\": \"1\", \"quit\": true}]}",
         "x.json: $.events[0].t: not a number"},
        {"{\"version\": 1, \"events\": [{\"t\": 1, \"key\": \"Spcae\", \"down\": true}]}",
         "x.json: $.events[0].key: unknown key \"Spcae\""},
        {"{\"version\": 1, \"events\": [{\"t\": 1, \"key\": \"A\", \"down\": 1}]}",
         "$.events[0].down: not true or false"},
        {"{\"version\": 1, \"events\": [{\"t\": 1, \"axis\": \"Up\", \"value\": 1}]}",
         "$.events[0].axis: unknown axis \"Up\""},
        {"{\"version\": 1, \"events\": [{\"t\": 1, \"axis\": \"Vertical\", \"value\": 2}]}",
         "$.events[0].value: outside -1..1"},
        {"{\"version\": 1, \"events\": [{\"t\": 1, \"pointer\": \"press\", \"id\": 0, \"x\": 1, \"y\": 1}]}",
         "$.events[0].pointer: \"press\" is not down, move, up or cancel"},
        {"{\"version\": 1, \"events\": [{\"t\": 1, \"pointer\": \"down\", \"id\": 0.5, \"x\": 1, \"y\": 1}]}",
         "$.events[0].id: not a whole number"},
        {"{\"version\": 1, \"events\": [{\"t\": 1, \"pointer\": \"down\", \"id\": 0, \"x\": 1}]}",
         "$.events[0]: missing \"y\""},
        {"{\"version\": 1, \"events\": [{\"t\": 1, \"mouse\": \"down\", \"button\": 5, \"x\": 1, \"y\": 1}]}",
         "$.events[0].button: not 0, 1 or 2"},
        {"{\"version\": 1, \"events\": [{\"t\": 1, \"mouse\": \"click\", \"x\": 1, \"y\": 1}]}",
         "$.events[0].mouse: \"click\" is not down, up or move"},
        {"{\"version\": 1, \"events\": [{\"t\": 1, \"scroll\": [1]}]}", "$.events[0].scroll: not [x, y]"},
        {"{\"version\": 1, \"events\": [{\"t\": 1, \"quit\": false}]}", "$.events[0].quit: not true"},
    };
    for (const Case& c : cases) {
        Replay out;
        // A marker that no case contains: finding it unchanged afterwards shows that a failed
        // parse did not write the frame length.
        out.frameSeconds = 0.5f;
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseReplay(c.text, "x.json", out, errors)) << c.text;
        // Fatal, because errors[0] is read next; a failure here also skips the remaining cases.
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.text << "\n  said: " << errors[0];
        EXPECT_EQ(out.frameSeconds, 0.5f) << "written on failure: " << c.text;
    }
}

TEST_F(ReplayTest, LoadReportsEveryProblemAndMissingFiles) {
    LogCapture log;
    Replay out;
    EXPECT_FALSE(LoadReplay(kFixtures + "bad_events.json", out));
    EXPECT_TRUE(out.events.empty());
    auto lines = log.Lines();
    // Four problems from three events: parsing goes on after a bad event, and the misspelt "vaule"
    // counts twice, as an unknown member and as the missing "value". Event 2 draws no complaint,
    // yet the output stays empty, since one bad event refuses the whole file.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].text.find("bad_events.json: $.events[0].key: unknown key \"Spcae\""),
              std::string::npos);
    EXPECT_NE(lines[1].text.find("bad_events.json: $.events[1]: unknown member \"vaule\""),
              std::string::npos);
    EXPECT_NE(lines[2].text.find("bad_events.json: $.events[1]: missing \"value\""), std::string::npos);
    EXPECT_NE(lines[3].text.find("bad_events.json: $.events[3]: missing \"t\""), std::string::npos);

    log.Clear();
    EXPECT_FALSE(LoadReplay(kFixtures + "no_such_replay.json", out));
    EXPECT_EQ(log.Count(LogLevel::Error, "no_such_replay.json: no such replay file"), 1u);
    log.Clear();
    // kFixtures alone names the directory, which exists but cannot be read as a file, so it gets a
    // message different from that of a missing file.
    EXPECT_FALSE(LoadReplay(kFixtures, out));
    EXPECT_EQ(log.Count(LogLevel::Error, "not a replay file (a folder"), 1u);
}

}  // namespace
