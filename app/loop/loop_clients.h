#pragma once
// The two kinds of object a message pump serves. Neither is owned by the pump: a client must
// outlive the pump it is registered with, and it is never removed from it.
#include <windows.h>

#include <cstdint>

namespace vorlandix {

// Sees every message the pump takes from the queue before it is translated and dispatched,
// newest filter first, for example a dialog's keyboard navigation.
class PreTranslateClient {
 public:
  // Non-zero when the message has been handled here: it then goes to no other filter and is
  // neither translated nor dispatched.
  virtual int32_t FilterMessage(MSG* message) = 0;

 protected:
  ~PreTranslateClient() = default;
};

// Gets one turn each time the queue has run empty after a message that counts as activity.
class IdleClient {
 public:
  // The pump ignores the result.
  virtual int32_t IdleWork() = 0;

 protected:
  ~IdleClient() = default;
};

}  // namespace vorlandix
