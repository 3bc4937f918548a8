// How many samples the window asks for. A software renderer (llvmpipe, softpipe, SwiftShader)
// shades every sample on the CPU: 4x multisampling there about doubles the cost of a frame, which
// a player on such a machine pays in frame rate and fan noise for slightly smoother edges.
#pragma once

#include <string_view>

namespace desktop {

inline constexpr int kMsaaAuto = -1;           // the player gave no --msaa: chosen by the renderer
inline constexpr int kHardwareMsaaSamples = 4;  // the automatic choice on a GPU

// True for the GL_RENDERER strings of the CPU renderers Mesa and Google ship.
bool IsSoftwareRenderer(std::string_view glRenderer);
// The samples to ask for at first: the player's choice, else the hardware default.
inline int FirstMsaaSamples(int asked) { return asked == kMsaaAuto ? kHardwareMsaaSamples : asked; }
// Once the renderer is known: whether the window must be made again without multisampling.
inline bool ShouldDropMsaa(int asked, int created, std::string_view glRenderer) {
  return asked == kMsaaAuto && created > 0 && IsSoftwareRenderer(glRenderer);
}

}  // namespace desktop
