#pragma once
// Solar-system-scale overlays (labels, line sets, illustrations) fade out from 400 AU and are
// hidden beyond 1000 AU. Objects and labels fade in with their apparent size below the fade angle.
#include "core/constants.h"

inline constexpr float OVERLAY_HIDE_DIST = 1000.0f * AU_IN_PC;
inline constexpr float OVERLAY_FADE_DIST = float(double(OVERLAY_HIDE_DIST) * 0.4);
// 7 degrees, radians; the setting "FadeAngleFactor" scales it.
inline constexpr double FADE_ANGLE = 7 * DEG_TO_RAD;
