/*
 * Carries events from the window thread to the logic thread and keeps the other values that both
 * share. Producers post into a locked queue that merges repeated moves and ticks, and a consumer
 * takes them in order by waiting or polling. An empty queue first asks the hunger hook for input,
 * then blocks until an event, the end of the run or the deadline. The store copies values in and
 * out under its own mutex, so no caller holds a reference into it.
 */
#include "platform/console/events.h"

namespace vx::console {

void EventQueue::post(EventRecord e) {
  {
    std::lock_guard lock(mu_);
    if (!q_.empty()) {
      EventRecord& last = q_.back();
      // Only the last entry is considered, which keeps the order around clicks: move, move, press,
      // move leaves three events. A newer move replaces the older one to keep the latest position,
      // while a repeated tick is dropped. Neither needs a wake-up, since the queue already held an
      // event.
      const bool move = e.mouse && e.mouse->message == kMouseMove;
      if (move && last.mouse && last.mouse->message == kMouseMove) {
        last = std::move(e);
        return;
      }
      if (e.kind == kKindTimer && last.kind == kKindTimer) return;
    }
    q_.push_back(std::move(e));
  }
  cv_.notify_all();
}

std::optional<EventRecord> EventQueue::wait(std::chrono::milliseconds timeout) {
  // Fixed once, so further rounds of the loop do not extend the timeout, and steady, so setting
  // the system clock does not matter.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::unique_lock lock(mu_);
  for (;;) {
    if (!q_.empty()) {
      EventRecord e = std::move(q_.front());
      q_.pop_front();
      return e;
    }
    // Checked after the queue, so events posted before the end are still handed out. A copy is
    // thrown and end_ stays set, so later waits on an empty queue throw too.
    if (end_) throw *end_;
    if (hunger_) {
      // Copied because setHungerHook may replace it while the lock is released. The lock must be
      // released because the hook may post, which takes the same mutex.
      auto hook = hunger_;
      ++waiters_;
      lock.unlock();
      const bool delivered = hook();
      lock.lock();
      --waiters_;
      if (delivered || !q_.empty() || end_) continue;
    }
    ++waiters_;
    // The predicate absorbs spurious wake-ups and is tested once more at the deadline, so an event
    // that arrives just then is still returned.
    const bool timedOut = !cv_.wait_until(lock, deadline, [&] { return !q_.empty() || end_; });
    --waiters_;
    if (timedOut) return std::nullopt;
  }
}

// Neither calls the hunger hook nor throws after the end; an empty queue just gives nullopt.
std::optional<EventRecord> EventQueue::poll() {
  std::lock_guard lock(mu_);
  if (q_.empty()) return std::nullopt;
  EventRecord e = std::move(q_.front());
  q_.pop_front();
  return e;
}

std::size_t EventQueue::size() const {
  std::lock_guard lock(mu_);
  return q_.size();
}

void EventQueue::clear() {
  std::lock_guard lock(mu_);
  q_.clear();
}

void EventQueue::reset() {
  std::lock_guard lock(mu_);
  q_.clear();
  end_.reset();
  // waiters_ is left alone, because waits still in progress count it down themselves.
  hunger_ = nullptr;
}

void EventQueue::setHungerHook(std::function<bool()> hook) {
  std::lock_guard lock(mu_);
  hunger_ = std::move(hook);
}

void EventQueue::end(int status, std::string reason) {
  {
    std::lock_guard lock(mu_);
    // The first end wins; a later call keeps the earlier status and reason but still wakes the
    // waiters.
    if (!end_) end_.emplace(status, std::move(reason));
  }
  cv_.notify_all();
}

bool EventQueue::ended() const {
  std::lock_guard lock(mu_);
  return end_.has_value();
}

bool EventQueue::waiting() const {
  std::lock_guard lock(mu_);
  return waiters_ > 0;
}

void SharedStore::setFieldText(std::string t) {
  if (t.size() > kFieldTextMax) t.resize(kFieldTextMax);
  std::lock_guard lock(mu_);
  fieldText_ = std::move(t);
}
std::string SharedStore::fieldText() const {
  std::lock_guard lock(mu_);
  return fieldText_;
}
void SharedStore::setMouse(const MouseRecord& m) {
  std::lock_guard lock(mu_);
  mouse_ = m;
}
MouseRecord SharedStore::mouse() const {
  std::lock_guard lock(mu_);
  return mouse_;
}
MouseRecord SharedStore::takeMouse() {
  std::lock_guard lock(mu_);
  MouseRecord m = mouse_;
  // Only the message is cleared; position and key state keep their last values. Reading and
  // clearing under one lock means a record stored in between cannot be lost.
  mouse_.message = kMouseNone;
  return m;
}
void SharedStore::updatePointer(const MouseRecord& m) {
  std::lock_guard lock(mu_);
  pointer_.x = m.x;
  pointer_.y = m.y;
  // Shift and Control are masked out: key state 5, left button with Shift, is stored as 1.
  pointer_.buttons = m.keyState & (kStateLeft | kStateRight);
  // Stays set after the release, so a short press between two queries is still seen by the next
  // one.
  if (m.message == kRightDown) pointer_.rightPressedSinceQuery = true;
}
PointerState SharedStore::queryPointer() {
  std::lock_guard lock(mu_);
  PointerState p = pointer_;
  pointer_.rightPressedSinceQuery = false;
  return p;
}
void SharedStore::setCommandGrey(int command, bool grey) {
  std::lock_guard lock(mu_);
  grey_[command] = grey;
}
bool SharedStore::commandGrey(int command) const {
  std::lock_guard lock(mu_);
  // A lookup with find adds no entry, and a command that was never set counts as enabled.
  auto it = grey_.find(command);
  return it != grey_.end() && it->second;
}
std::map<int, bool> SharedStore::commandStates() const {
  std::lock_guard lock(mu_);
  return grey_;
}
void SharedStore::setChangeProjectLock(int word) {
  std::lock_guard lock(mu_);
  changeProjectLock_ = word;
}
int SharedStore::changeProjectLock() const {
  std::lock_guard lock(mu_);
  return changeProjectLock_;
}
void SharedStore::setProjectChanged(bool f) {
  std::lock_guard lock(mu_);
  projectChanged_ = f;
}
bool SharedStore::projectChanged() const {
  std::lock_guard lock(mu_);
  return projectChanged_;
}
void SharedStore::setLoadTransfer(std::vector<unsigned char> bytes) {
  std::lock_guard lock(mu_);
  loadTransfer_ = std::move(bytes);
}
std::vector<unsigned char> SharedStore::loadTransfer() const {
  std::lock_guard lock(mu_);
  return loadTransfer_;
}
void SharedStore::setClipboardHasText(bool f) {
  std::lock_guard lock(mu_);
  clipboardHasText_ = f;
}
bool SharedStore::clipboardHasText() const {
  std::lock_guard lock(mu_);
  return clipboardHasText_;
}

void SharedStore::reset() {
  std::lock_guard lock(mu_);
  fieldText_.clear();
  mouse_ = MouseRecord{};
  pointer_ = PointerState{};
  grey_.clear();
  changeProjectLock_ = 0;
  projectChanged_ = false;
  loadTransfer_.clear();
  clipboardHasText_ = false;
}

}  // namespace vx::console
