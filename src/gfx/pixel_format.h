#pragma once
// The GL pixel format of an image's channel count, for uploads and read-backs: 1 luminance,
// 2 luminance + alpha, 4 RGBA, 3 and any other count RGB. The pixel type is always unsigned byte.
unsigned gl_pixel_format(int channels);
