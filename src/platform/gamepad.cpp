/*
 * Keeps at most one device open, in file-scope state guarded by device_lock. gamepad_init must run
 * first; until then reads return false. Each gamepad_read refreshes SDL's joystick state under
 * SDL's joystick lock. It closes a device that was unplugged, opens the first available one when
 * none is open, and then fills axes and buttons. A device with a controller mapping is read by
 * named sticks. Others are read by raw axis numbers, with 2 and 3 swapped so the slots hold the
 * same sticks.
 */
#include "platform/gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>

namespace {

// Guards started, joystick and controller, which every public call reads under it.
std::mutex device_lock;
bool started = false;
SDL_Joystick* joystick = nullptr;
SDL_GameController* controller = nullptr;  // set when the device has a controller mapping

void close_device() {
    // A controller's joystick comes from SDL_GameControllerGetJoystick and is closed with it, so
    // only one of the two is closed.
    if (controller)
        SDL_GameControllerClose(controller);
    else if (joystick)
        SDL_JoystickClose(joystick);
    controller = nullptr;
    joystick = nullptr;
}

// The first device that opens.
void open_device() {
    for (int i = 0, n = SDL_NumJoysticks(); i < n && !joystick; ++i) {
        // A failed controller open leaves controller null and falls back to opening the same index
        // as a plain joystick; the loop stops at the first success.
        if (SDL_IsGameController(i) && (controller = SDL_GameControllerOpen(i))) {
            joystick = SDL_GameControllerGetJoystick(controller);
        } else {
            joystick = SDL_JoystickOpen(i);
        }
    }
}

int32_t raw_axis(int axis) {
    // Axes the device lacks read as 0.
    return axis < SDL_JoystickNumAxes(joystick) ? scaled_axis(SDL_JoystickGetAxis(joystick, axis)) : 0;
}

void read_axes(joystick_reading& out) {
    if (controller) {
        out.axes[0] = scaled_axis(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX));
        out.axes[1] = scaled_axis(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
        out.axes[2] = scaled_axis(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY));
        out.axes[3] = scaled_axis(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX));
        return;
    }
    out.axes[0] = raw_axis(0);
    out.axes[1] = raw_axis(1);
    out.axes[2] = raw_axis(3);
    out.axes[3] = raw_axis(2);
}

void read_buttons(joystick_reading& out) {
    // A negative count from SDL clamps to 0, so every button then reads 0; more than 32 are cut to
    // 32.
    out.button_count = std::clamp(SDL_JoystickNumButtons(joystick), 0, 32);
    for (int i = 0; i < 32; ++i)
        out.buttons[i] = i < out.button_count ? SDL_JoystickGetButton(joystick, i) : 0;
}

}  // namespace

int32_t scaled_axis(int raw) {
    // 32767 gives 1000, 16384 gives 500, and -32768 gives -1000 after integer division toward
    // zero.
    return std::clamp(int32_t(raw) * 1000 / 32767, -1000, 1000);
}

bool gamepad_init() {
    const std::lock_guard guard(device_lock);
    if (started) return true;
    // The hint is set before the subsystem starts, so input is still read while the window lacks
    // focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return started;
}

void gamepad_release() {
    const std::lock_guard guard(device_lock);
    if (!started) return;
    close_device();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started = false;
}

bool gamepad_system_available() {
    const std::lock_guard guard(device_lock);
    return started;
}

bool joystick_available() {
    const std::lock_guard guard(device_lock);
    return started && joystick != nullptr;
}

bool gamepad_read(joystick_reading& out) {
    const std::lock_guard guard(device_lock);
    if (!started) return false;
    SDL_LockJoysticks();
    // Reads may run on threads other than the event pump, so state is refreshed here under SDL's
    // lock instead of relying on pumped events.
    SDL_JoystickUpdate();
    if (joystick && !SDL_JoystickGetAttached(joystick)) close_device();
    if (!joystick) open_device();
    const bool ok = joystick != nullptr;
    if (ok) {
        read_axes(out);
        read_buttons(out);
    }
    SDL_UnlockJoysticks();
    return ok;
}
