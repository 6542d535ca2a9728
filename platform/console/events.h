// The event records that pass from the window thread to the logic thread,
// the locked queue that carries them and the store of what both threads share.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "runtime/program_end.h"

namespace vx::console {

// Mouse messages as the window procedures store them.
enum MouseMessage : int {
  kMouseNone = 31200,
  kMouseMove = 512,
  kLeftDown = 513,
  kLeftUp = 514,
  kRightDown = 516,
  kRightUp = 517,
};
// Key-state bits of a mouse message.
enum : int { kStateLeft = 1, kStateRight = 2, kStateShift = 4, kStateControl = 8 };

struct MouseRecord {
  int message = kMouseNone;
  int keyState = 0;
  int x = 0;  // pixels of the child area
  int y = 0;
};

// Where the pointer is now and which buttons are down (window side).
struct PointerState {
  int x = 0, y = 0;
  int buttons = 0;                     // key-state bits
  bool rightPressedSinceQuery = false;
};

struct EventRecord {
  int scan = 0;
  int character = 0;
  int kind = 0;
  int message = 0;            // window message or command that produced it
  std::string text;           // pasted text (code page 850), with a paste
  std::optional<MouseRecord> mouse;  // with a mouse event
  std::string project;        // the chosen project, with a change of project
};

inline constexpr int kKindTimer = 20111;
inline constexpr int kKindProjectChanged = 20112;
inline constexpr int kKindSave = 20113;
inline constexpr int kKindMouse = 31300;

class EventQueue {
 public:
  // Window side. Queued mouse moves and queued timer ticks coalesce.
  void post(EventRecord e);
  // Logic side: the next event, or nullopt after the timeout. When the queue
  // is empty, the hunger hook is called first (the scripted front end then
  // delivers its next action). Once the front end ended the run (script used
  // up, window gone) it throws the program end with the run's exit status.
  std::optional<EventRecord> wait(std::chrono::milliseconds timeout);
  // Without waiting.
  std::optional<EventRecord> poll();
  std::size_t size() const;
  void clear();
  // Empty, not ended, no hunger hook.
  void reset();

  // Called with the lock released, from the waiting thread, each time it
  // finds the queue empty. It returns true when it delivered something (it is
  // asked again while the queue stays empty), false when it has nothing.
  void setHungerHook(std::function<bool()> hook);
  // Ends every present and future wait with that program end.
  void end(int status, std::string reason);
  bool ended() const;
  // Whether a waiter is blocked on an empty queue now.
  bool waiting() const;

 private:
  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::deque<EventRecord> q_;
  std::function<bool()> hunger_;
  std::optional<ProgramEnd> end_;
  int waiters_ = 0;
};

// Everything else that both threads touch, behind one mutex.
class SharedStore {
 public:
  static constexpr std::size_t kFieldTextMax = 80;

  void setFieldText(std::string cp850);  // cut to 80
  std::string fieldText() const;

  void setMouse(const MouseRecord& m);
  MouseRecord mouse() const;
  // The stored mouse record, reset to "none" in the same step.
  MouseRecord takeMouse();

  // The pointer: updated by every mouse message; a query clears the
  // "right button pressed" note.
  void updatePointer(const MouseRecord& m);
  PointerState queryPointer();

  // Menu command states: enabled unless greyed.
  void setCommandGrey(int command, bool grey);
  bool commandGrey(int command) const;
  std::map<int, bool> commandStates() const;

  void setChangeProjectLock(int word);
  int changeProjectLock() const;
  void setProjectChanged(bool f);
  bool projectChanged() const;

  // Load-transfer values of the current field (layout of the load-transfer record).
  void setLoadTransfer(std::vector<unsigned char> bytes);
  std::vector<unsigned char> loadTransfer() const;

  // The clipboard's "holds text" flag, mirrored by the window thread.
  void setClipboardHasText(bool f);
  bool clipboardHasText() const;

  void reset();

 private:
  mutable std::mutex mu_;
  std::string fieldText_;
  MouseRecord mouse_;
  PointerState pointer_;
  std::map<int, bool> grey_;
  int changeProjectLock_ = 0;
  bool projectChanged_ = false;
  std::vector<unsigned char> loadTransfer_;
  bool clipboardHasText_ = false;
};

}  // namespace vx::console
