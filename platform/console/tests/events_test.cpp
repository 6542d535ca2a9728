/*
 * Tests the event queue and the shared store that connect the window thread with the logic thread.
 * The queue tests cover merging, time-outs, the end of a run, the hook for an empty queue and
 * order across threads; the store tests cover values that reading resets.
 */
#include "platform/console/events.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace vx::console {
namespace {

EventRecord Key(int scan) { return EventRecord{scan, 0, 1, 258, {}, {}, {}}; }
EventRecord Tick() { return EventRecord{0, 0, kKindTimer, 0, {}, {}, {}}; }
EventRecord Move(int x) {
  EventRecord e{0, 0, kKindMouse, kKindMouse, {}, MouseRecord{kMouseMove, 0, x, 0}, {}};
  return e;
}

// Eight posts leave five events: two keys, the moves 1 to 3 merged into the last, one tick, and
// move 4. The ticks in between keep move 4 from joining the earlier run.
TEST(EventQueueTest, OnlyQueuedMovesAndTicksCoalesce) {
  EventQueue q;
  q.post(Key(30));
  q.post(Key(30));  // two keys stay two keys
  q.post(Move(1));
  q.post(Move(2));
  q.post(Move(3));
  q.post(Tick());
  q.post(Tick());
  q.post(Move(4));
  ASSERT_EQ(q.size(), 5u);
  EXPECT_EQ(q.poll()->scan, 30);
  EXPECT_EQ(q.poll()->scan, 30);
  EXPECT_EQ(q.poll()->mouse->x, 3);  // the last position of the run of moves
  EXPECT_EQ(q.poll()->kind, kKindTimer);
  EXPECT_EQ(q.poll()->mouse->x, 4);
  EXPECT_FALSE(q.poll());
}

TEST(EventQueueTest, WaitTimesOutAndAnEndedRunThrowsItsStatus) {
  EventQueue q;
  EXPECT_FALSE(q.wait(std::chrono::milliseconds(10)));
  q.post(Key(1));
  q.end(3, "used up");
  EXPECT_EQ(q.wait(std::chrono::milliseconds(10))->scan, 1);  // what was queued comes first
  // Caught by hand because the status inside the exception is checked too.
  try {
    q.wait(std::chrono::milliseconds(10));
    FAIL() << "no program end";
  } catch (const ProgramEnd& e) {
    EXPECT_EQ(e.status(), 3);
  }
}

TEST(EventQueueTest, HungerHookIsAskedUntilSomethingIsQueued) {
  EventQueue q;
  int asked = 0;
  q.setHungerHook([&] {
    // The first two calls return true without posting, so wait() has to ask again instead of
    // giving up.
    if (++asked == 3) q.post(Key(asked));
    return true;
  });
  auto e = q.wait(std::chrono::seconds(5));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->scan, 3);
  EXPECT_EQ(asked, 3);
}

// Many keys from the window thread while the logic thread reads: none is lost
// and their order stays (also run under the thread sanitizer).
TEST(EventQueueTest, NoKeyIsLostBetweenThreads) {
  EventQueue q;
  SharedStore store;
  constexpr int kKeys = 20000;
  // The store is written here while the main thread reads it, so its locking is exercised along
  // with the queue's.
  std::thread window([&] {
    for (int i = 1; i <= kKeys; ++i) {
      q.post(Key(i));
      store.setCommandGrey(118, i % 2);
      store.setMouse(MouseRecord{kLeftDown, 1, i, i});
    }
  });
  int expected = 1;
  while (expected <= kKeys) {
    auto e = q.wait(std::chrono::seconds(5));
    ASSERT_TRUE(e);
    ASSERT_EQ(e->scan, expected);
    ++expected;
    // 100 characters go in, and the check after the join expects 80 back.
    store.setFieldText(std::string(100, 'x'));
    (void)store.commandGrey(118);
    (void)store.takeMouse();
  }
  window.join();
  EXPECT_EQ(store.fieldText().size(), 80u);
}

TEST(SharedStoreTest, TakingTheMouseRecordResetsItAndPointerNotesTheRightButton) {
  SharedStore s;
  s.setMouse(MouseRecord{kLeftDown, kStateLeft, 5, 6});
  EXPECT_EQ(s.takeMouse().message, kLeftDown);
  EXPECT_EQ(s.takeMouse().message, kMouseNone);
  // The release clears the button state, but the press must stay noted until one query has
  // reported it.
  s.updatePointer(MouseRecord{kRightDown, kStateRight, 7, 8});
  s.updatePointer(MouseRecord{kRightUp, 0, 9, 8});
  const PointerState p = s.queryPointer();
  EXPECT_EQ(p.x, 9);
  EXPECT_EQ(p.buttons, 0);
  EXPECT_TRUE(p.rightPressedSinceQuery);
  EXPECT_FALSE(s.queryPointer().rightPressedSinceQuery);
}

}  // namespace
}  // namespace vx::console
