// A backend that hands every call on to one the test keeps, so a run that owns the terminal it
// opens (and closes it at the end) can be looked at afterwards.
#pragma once

#include <functional>
#include <utility>

#include "kit/console/backend.h"

namespace test_support {

class BorrowedBackend final : public kit::Backend {
 public:
  explicit BorrowedBackend(kit::Backend& backend) : backend_(backend) {}

  bool HasColors() override { return backend_.HasColors(); }
  void Present(const kit::Screen& screen) override { backend_.Present(screen); }
  void Flush() override { backend_.Flush(); }
  kit::InputEvent ReadEvent() override { return backend_.ReadEvent(); }
  bool EventWaiting() override { return backend_.EventWaiting(); }
  void SetSpareRow(int row) override { backend_.SetSpareRow(row); }
  void Tone(int frequency, int ticks) override { backend_.Tone(frequency, ticks); }
  void Release() override { backend_.Release(); }
  void Reclaim() override { backend_.Reclaim(); }
  void Close() override { backend_.Close(); }
  void SetEndHandler(std::function<void(int)> handler) override {
    backend_.SetEndHandler(std::move(handler));
  }

 private:
  kit::Backend& backend_;
};

}  // namespace test_support
