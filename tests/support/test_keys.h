// The run's keys as the screens' tests give them: F5 hands the terminal over to a child that
// ends at once and is used up, as the run's shell would be; every other key comes back
// unchanged. Each key handed on is kept, in order.
#pragma once

#include <vector>

#include "app/screens/screen_keys.h"

namespace test_support {

class TestKeys final : public app::ScreenKeys {
 public:
  bool HelpHint() const override { return helpHint; }
  kit::KeyCode RunFunctionKey(kit::Console& console, kit::KeyCode key) override {
    handed.push_back(key);
    if (key != kit::key::kF5) return key;
    console.HandOver([] {});
    return kit::key::kNone;
  }

  bool helpHint = false;
  std::vector<kit::KeyCode> handed;
};

}  // namespace test_support
