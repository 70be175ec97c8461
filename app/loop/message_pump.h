#pragma once
// The message loop of one GUI thread: filters see each message before it is translated and
// dispatched, and idle clients get a turn whenever the queue has run empty after activity.
#include <windows.h>

#include <cstdint>

#include "app/loop/client_list.h"
#include "app/loop/loop_clients.h"

namespace vorlandix {

class MessagePump {
 public:
  MessagePump() = default;
  MessagePump(const MessagePump&) = delete;
  MessagePump& operator=(const MessagePump&) = delete;

  // Offers the message to the filters, the last registered first. 1 when one consumed it.
  virtual int FilterPass(MSG* message);
  // Gives every idle client one turn, in registration order. Non-zero would ask for another
  // turn before the next message; this pump never asks, so the count is not used.
  virtual int IdlePass(int32_t idleCount);
  // Frees the client lists; the clients themselves belong to others.
  virtual ~MessagePump() = default;

  // 1, or 0 when memory runs out (the list is then unchanged). Null entries are kept and skipped.
  int AddFilter(PreTranslateClient* filter) { return filters_.Append(filter); }
  int AddIdleClient(IdleClient* client) { return idleClients_.Append(client); }

  // Runs until WM_QUIT and returns the quit message's wParam as it was posted.
  int RunUntilQuit();

  const ClientList<PreTranslateClient>& Filters() const { return filters_; }
  const ClientList<IdleClient>& IdleClients() const { return idleClients_; }

 protected:
  // Waits for the next message into the current record: GetMessageA's result (-1, 0 or 1).
  virtual BOOL NextMessage(MSG* current);

 private:
  ClientList<PreTranslateClient> filters_;
  ClientList<IdleClient> idleClients_;
  MSG current_{};
};

}  // namespace vorlandix
