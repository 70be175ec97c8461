#include "app/loop/message_pump.h"

namespace vorlandix {
namespace {

// Mouse moves, paints and the caret's system timer arrive all the time while nothing happens;
// idle work after them would run continuously, so only other messages make it due again.
constexpr UINT kSystemTimer = 0x118;

bool IsActivity(UINT message) {
  return message != WM_MOUSEMOVE && message != WM_NCMOUSEMOVE && message != WM_PAINT &&
         message != kSystemTimer;
}

}  // namespace

int MessagePump::FilterPass(MSG* message) {
  for (int32_t i = filters_.Count() - 1; i >= 0; --i) {
    PreTranslateClient* filter = filters_.At(i);
    if (filter != nullptr && filter->FilterMessage(message) != 0) {
      return 1;
    }
  }
  return 0;
}

int MessagePump::IdlePass(int32_t /*idleCount*/) {
  for (int32_t i = 0; i < idleClients_.Count(); ++i) {
    IdleClient* client = idleClients_.At(i);
    if (client != nullptr) {
      client->IdleWork();
    }
  }
  return 0;
}

BOOL MessagePump::NextMessage(MSG* current) {
  return GetMessageA(current, nullptr, 0, 0);
}

int MessagePump::RunUntilQuit() {
  bool idleDue = true;
  int32_t idleCount = 0;
  for (;;) {
    while (idleDue && !PeekMessageA(&current_, nullptr, 0, 0, PM_NOREMOVE)) {
      if (IdlePass(idleCount++) == 0) {
        idleDue = false;
      }
    }
    BOOL got = NextMessage(&current_);
    if (got == -1) {
      // A failed wait leaves the idle state as it was; the loop simply waits again.
      continue;
    }
    if (got == 0) {
      return static_cast<int>(current_.wParam);
    }
    if (FilterPass(&current_) == 0) {
      TranslateMessage(&current_);
      DispatchMessageA(&current_);
    }
    if (IsActivity(current_.message)) {
      idleDue = true;
      idleCount = 0;
    }
  }
}

}  // namespace vorlandix
