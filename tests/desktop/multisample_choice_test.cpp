// The window's multisampling: off by default on CPU renderers, the player's --msaa kept everywhere.
#include <gtest/gtest.h>

#include "platform/desktop/MultisampleChoice.h"

namespace {

using namespace desktop;

TEST(MultisampleChoice, DropsSamplesOnlyOnASoftwareRendererWhenThePlayerLeftItToUs) {
  struct Case {
    int asked, created;
    const char* renderer;
    bool drop;
  };
  for (const Case& c : {Case{kMsaaAuto, 4, "llvmpipe (LLVM 15.0.6, 256 bits)", true},
                        Case{kMsaaAuto, 4, "softpipe", true},
                        Case{kMsaaAuto, 4, "ANGLE (Google, Vulkan 1.1.0 (SwiftShader Device (Subzero)))", true},
                        Case{kMsaaAuto, 4, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                        Case{kMsaaAuto, 0, "llvmpipe", false},  // multisampling was not to be had anyway
                        Case{4, 4, "llvmpipe", false},          // the player asked for it
                        Case{0, 0, "llvmpipe", false}}) {
    SCOPED_TRACE(c.renderer);
    EXPECT_EQ(ShouldDropMsaa(c.asked, c.created, c.renderer), c.drop);
  }
  EXPECT_EQ(FirstMsaaSamples(kMsaaAuto), kHardwareMsaaSamples);
  EXPECT_EQ(FirstMsaaSamples(2), 2);
  EXPECT_EQ(FirstMsaaSamples(0), 0);
}

}  // namespace
