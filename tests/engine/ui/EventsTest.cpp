// Ray casts and event routing: the topmost target wins, disabled and hidden targets let the
// pointer through, non-interactable controls swallow it, canvas groups, drag thresholds, a drag
// taking over a press, enter and exit, finger ids, and key routing.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;

namespace {

// Records what reaches its object.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerCancelHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
    ENGINE_COMPONENT(Recorder)
public:
    // The three lists run in parallel: entry i of each describes the same event. Clearing only the
    // log, as several tests do, breaks that match, so a test that reads fingers or touch counts
    // must not clear it alone.
    std::vector<std::string> log;
    std::vector<int> fingers;
    std::vector<int> touchCounts;
    // The handlers below all pass through here, which keeps the lists equally long and in the
    // order of arrival.
    void Note(const char* what, PointerEventData& e) {
        log.push_back(what);
        fingers.push_back(e.pointerId);
        touchCounts.push_back(e.touchCount);
    }
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnPointerEnter(PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
    void OnPointerCancel(PointerEventData& e) override { Note("cancel", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }
};

}  // namespace

#include "engine/scene/TypeBuilder.h"
ENGINE_REGISTER(Recorder, engine::Behaviour) {}

namespace {

using Log = std::vector<std::string>;

class EventsTest : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas();
    }
    // Screen point of a canvas point (the test screen is the reference resolution: scale 1).
    static glm::vec2 At(float x, float y) { return {540 + x, 960 + y}; }
    Canvas* canvas = nullptr;
};

TEST_F(EventsTest, TheTopmostTargetWinsAndDisabledOnesLetThePointerThrough) {
    Image* back = Box("Back", canvas->transform(), {400, 400}, {0, 0});
    // Front covers x from −50 to 150 and Back from −200 to 200. A tap at 60 is over both, one at
    // −150 over Back alone.
    Image* front = Box("Front", canvas->transform(), {200, 200}, {50, 0});
    auto* backRec = back->gameObject()->AddComponent<Recorder>();
    auto* frontRec = front->gameObject()->AddComponent<Recorder>();

    Tap(At(60, 0));
    // A whole tap as its target sees it: the pointer enters before the press, the click follows
    // the release, and the exit comes last as the finger is gone.
    EXPECT_EQ(frontRec->log, (Log{"enter", "down", "up", "click", "exit"}));
    EXPECT_TRUE(backRec->log.empty());
    Tap(At(-150, 0));  // outside the front box
    EXPECT_EQ(backRec->log, (Log{"enter", "down", "up", "click", "exit"}));

    struct Case {
        const char* what;
        // False takes the front box out of ray casting in this case's way and true puts it back,
        // so the next case starts from the same state.
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"raycastTarget off", [&](bool on) { front->raycastTarget = on; }},
        {"graphic disabled", [&](bool on) { front->SetEnabled(on); }},
        {"object inactive", [&](bool on) { front->gameObject()->SetActive(on); }},
        {"group not blocking",
         [&](bool on) {
             // The setter runs once with false and once with true. The second run has to find the
             // group the first one added and not add another.
             auto* g = front->gameObject()->GetComponent<CanvasGroup>();
             if (!g) g = front->gameObject()->AddComponent<CanvasGroup>();
             g->blocksRaycasts = on;
         }},
    };
    for (const Case& c : cases) {
        backRec->log.clear();
        frontRec->log.clear();
        c.set(false);
        Tap(At(60, 0));
        EXPECT_EQ(backRec->log, (Log{"enter", "down", "up", "click", "exit"})) << c.what;
        EXPECT_TRUE(frontRec->log.empty()) << c.what;
        c.set(true);
    }
    // Drawing order decides: moving the back box last puts it on top.
    backRec->log.clear();
    frontRec->log.clear();
    back->transform()->SetAsLastSibling();
    Tap(At(60, 0));
    EXPECT_TRUE(frontRec->log.empty());
    // Five entries are one complete tap: enter, down, up, click, exit.
    EXPECT_EQ(backRec->log.size(), 5u);
}

TEST_F(EventsTest, RotatedAndScaledTargetsAreHitWhereTheyReallyAre) {
    Image* diamond = Box("Diamond", canvas->transform(), {200, 200}, {0, 0});
    diamond->transform()->SetLocalEulerAngles({0, 0, 45});
    auto* rec = diamond->gameObject()->AddComponent<Recorder>();
    Tap(At(0, 130));  // inside the turned square (its corner reaches 141 up)
    EXPECT_EQ(rec->log.size(), 5u);
    rec->log.clear();
    // In the turned square the distances along x and y may add up to about 141. Here they make 90
    // + 90 = 180, though each is below the upright half size of 100.
    Tap(At(90, 90));  // inside the upright square's corner, outside the turned one
    EXPECT_TRUE(rec->log.empty());
    // The rotation is undone first, so that the next taps test scale alone.
    diamond->transform()->SetLocalEulerAngles({0, 0, 0});
    // The half size shrinks from 100 to 50, which puts the tap at 60 outside and the one at 40
    // inside.
    diamond->transform()->SetLocalScale({0.5f, 0.5f, 1});
    Tap(At(60, 0));
    EXPECT_TRUE(rec->log.empty()) << "half size: 60 units out is outside";
    Tap(At(40, 0));
    EXPECT_EQ(rec->log.size(), 5u);
}

TEST_F(EventsTest, EventsBubbleToTheNearestHandlerAndButtonsObeyInteractable) {
    Image* panel = Box("Panel", canvas->transform(), {600, 600}, {0, 0});
    auto* button = panel->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // A label over the button: not a ray-cast target by default, so the tap reaches the button;
    // an icon that is a target but handles nothing passes the click up to the button.
    Image* icon = Box("Icon", panel->transform(), {100, 100}, {0, 0});
    Tap(At(0, 0));
    EXPECT_EQ(clicks, 1);
    // Confirms that the icon really was hit. Otherwise the click could have reached the button
    // directly and would prove nothing about bubbling.
    EXPECT_TRUE(icon->raycastTarget);

    button->interactable = false;
    Tap(At(0, 0));
    EXPECT_EQ(clicks, 1) << "a non-interactable button swallows the tap";
    button->interactable = true;
    // The group sits on the button's own object, so a group there counts as well as one on a
    // parent.
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(At(0, 0));
    EXPECT_EQ(clicks, 1) << "a non-interactable canvas group above it";
    group->interactable = true;

    // Released elsewhere: no click.
    Pointer(PointerEventType::Down, At(0, 0));
    // A move of 5 stays under the drag threshold, so the missing click comes from the place of
    // release, far outside the 600-wide panel, and not from a drag.
    Pointer(PointerEventType::Move, At(0, 5));
    Pointer(PointerEventType::Up, At(500, 800), 0, 0);
    EXPECT_EQ(clicks, 1);
    // Cancelled: no click either.
    Pointer(PointerEventType::Down, At(0, 0));
    Pointer(PointerEventType::Cancel, At(0, 0), 0, 0);
    EXPECT_EQ(clicks, 1);
    // A normal tap still works after the lost release and the cancel, so neither left the button
    // stuck.
    Tap(At(0, 0));
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventsTest, DragsBeginPastTheThresholdAndTakeThePressFromAButtonBelow) {
    Image* area = Box("Area", canvas->transform(), {800, 800}, {0, 0});
    auto* rec = area->gameObject()->AddComponent<Recorder>();
    Image* buttonImage = Box("Button", area->transform(), {200, 200}, {0, 0});
    auto* button = buttonImage->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    int threshold = EventSystem::current()->pixelDragThreshold;
    // The distances 9 and 10 below are chosen around this value, so a different threshold has to
    // stop the test here.
    ASSERT_EQ(threshold, 10);

    Pointer(PointerEventType::Down, At(0, 0));
    Pointer(PointerEventType::Move, At(0, 9));  // under the threshold: no drag yet
    EXPECT_EQ(std::count(rec->log.begin(), rec->log.end(), "begin"), 0);
    Pointer(PointerEventType::Up, At(0, 9), 0, 0);
    EXPECT_EQ(clicks, 1) << "a small wobble is still a tap";

    rec->log.clear();
    Pointer(PointerEventType::Down, At(0, 0));
    // Exactly 10 is enough to start the drag; the limit itself counts as past it.
    Pointer(PointerEventType::Move, At(0, 10));
    Pointer(PointerEventType::Move, At(0, 40));
    Pointer(PointerEventType::Up, At(0, 40), 0, 0);
    // The release at 40 is still inside the button, which reaches 100 from the centre. Without the
    // drag this would have been a second click.
    EXPECT_EQ(clicks, 1) << "the drag took the press: the button gets no click";
    Log drags;
    // The area also hears the pointer enter and exit, since the button is its child. Only the drag
    // events are kept for the comparison.
    for (auto& s : rec->log)
        if (s == "begin" || s == "drag" || s == "end") drags.push_back(s);
    // The move that starts the drag sends both begin and drag, so two moves give one begin and two
    // drags.
    EXPECT_EQ(drags, (Log{"begin", "drag", "drag", "end"}));
    EXPECT_FALSE(button->isPressed());
}

TEST_F(EventsTest, EachFingerIsTrackedOnItsOwnWithTheTouchCount) {
    Image* left = Box("Left", canvas->transform(), {300, 300}, {-300, 0});
    Image* right = Box("Right", canvas->transform(), {300, 300}, {300, 0});
    auto* l = left->gameObject()->AddComponent<Recorder>();
    auto* r = right->gameObject()->AddComponent<Recorder>();
    // The last two arguments are the finger id and the number of touches. Finger 0 stays down
    // throughout while finger 1 presses, drags and lifts.
    Pointer(PointerEventType::Down, At(-300, 0), 0, 1);
    Pointer(PointerEventType::Down, At(300, 0), 1, 2);
    Pointer(PointerEventType::Move, At(300, 50), 1, 2);
    Pointer(PointerEventType::Up, At(300, 50), 1, 1);
    Pointer(PointerEventType::Up, At(-300, 0), 0, 0);
    EXPECT_EQ(l->log, (Log{"enter", "down", "up", "click", "exit"}));
    // Finger 1's events arrive between this finger's down and up, yet none of them is delivered to
    // the left box.
    EXPECT_EQ(l->fingers, (std::vector<int>{0, 0, 0, 0, 0}));
    // The object that took the drag also took the press: released over it, it is clicked.
    EXPECT_EQ(r->log, (Log{"enter", "down", "begin", "drag", "up", "click", "end", "exit"}));
    EXPECT_EQ(r->fingers, std::vector<int>(8, 1));
    // Index 1 is the down event, sent while both fingers touch. The left box's last entry is its
    // exit, after the final finger has gone.
    EXPECT_EQ(r->touchCounts[1], 2);
    EXPECT_EQ(l->touchCounts.back(), 0);
}

TEST_F(EventsTest, MovingAcrossObjectsSendsExitAndEnterButNotToTheirCommonParent) {
    Image* parent = Box("Parent", canvas->transform(), {600, 300}, {0, 0});
    // A covers x from −250 to −50 and B from 50 to 250, both within the parent's −300 to 300.
    Image* a = Box("A", parent->transform(), {200, 200}, {-150, 0});
    Image* b = Box("B", parent->transform(), {200, 200}, {150, 0});
    auto* p = parent->gameObject()->AddComponent<Recorder>();
    auto* ra = a->gameObject()->AddComponent<Recorder>();
    auto* rb = b->gameObject()->AddComponent<Recorder>();
    Pointer(PointerEventType::Down, At(-150, 0));
    // One jump of 300 both changes the hovered object and passes the drag threshold. The exit is
    // sent first, then the drag begins.
    Pointer(PointerEventType::Move, At(150, 0));
    // A drags: the drag stays with it while the pointer is over B.
    EXPECT_EQ(ra->log, (Log{"enter", "down", "exit", "begin", "drag"}));
    // Hover follows the pointer even while A owns the drag, so B is still entered.
    EXPECT_EQ(rb->log.front(), "enter");
    // The pointer only passes from one child to the other, so for the parent it never left.
    EXPECT_EQ(std::count(p->log.begin(), p->log.end(), "exit"), 0);
    Pointer(PointerEventType::Cancel, At(150, 0), 0, 0);
    EXPECT_EQ(ra->log, (Log{"enter", "down", "exit", "begin", "drag", "cancel", "end"}))
        << "the press target hears of the cancel, the drag ends, no up and no click";
    // Hover ends with the cancelled pointer, for B under it and for the parent too.
    EXPECT_EQ(rb->log.back(), "exit");
    EXPECT_EQ(p->log.back(), "exit");
}

TEST_F(EventsTest, TheFramesPointerEventsFromInputAreRouted) {
    Image* box = Box("Box", canvas->transform(), {200, 200}, {0, 0});
    auto* button = box->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Input::Inject(InputEvent::MakePointer(0.0, PointerEventType::Down, 0, At(10, 10)));
    Input::Inject(InputEvent::MakePointer(0.0, PointerEventType::Up, 0, At(10, 10)));
    // Press and release are both waiting in the same frame. The update handles them in order, so a
    // tap shorter than one frame still clicks.
    ASSERT_EQ(Input::PointerEvents().size(), 2u);
    EventSystem::UpdateAll();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventsTest, KeysGoToTheSelectedObjectThenToTheRouter) {
    std::vector<KeyCode> routed;
    // The router's answer becomes the result of ProcessKeyDown: true for Escape, false for the
    // rest.
    EventSystem::current()->SetKeyRouter([&](KeyCode k) {
        routed.push_back(k);
        return k == KeyCode::Escape;
    });
    EXPECT_TRUE(EventSystem::current()->ProcessKeyDown(KeyCode::Escape));
    EXPECT_FALSE(EventSystem::current()->ProcessKeyDown(KeyCode::A));
    // A is recorded as well: the router was asked and turned it down, which differs from never
    // being asked.
    EXPECT_EQ(routed, (std::vector<KeyCode>{KeyCode::Escape, KeyCode::A}));
    // Through Input: a key pressed this frame reaches the router from the frame's update.
    Input::Inject(InputEvent::MakeKey(0.0, KeyCode::Return, true));
    // Nothing has been tapped or selected in this test, so the key goes on to the router.
    EventSystem::UpdateAll();
    EXPECT_EQ(routed.back(), KeyCode::Return);
}

}  // namespace
