/*
 * The X CLIPBOARD selection is owned from a thread of its own, on its own display connection.
 * set_clipboard_image passes formats to offer under owner_lock, and the thread takes them in
 * take_pending and claims the selection. It then answers requests: a TARGETS list, small formats
 * in one property, and large ones by INCR, one piece each time the requestor deletes the property.
 * A pipe byte wakes the thread's poll when formats arrive or stop is called. stop tears everything
 * down, and a later offer starts it again.
 */
#include "platform/clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/x_errors.h"

namespace {

// One requestor being sent a large format piece by piece: each piece follows its deletion of the last.
struct incremental_send {
    Window requestor = 0;
    Atom property = 0, type = 0;
    // The bytes are shared, so a transfer already running keeps its data when the formats are
    // replaced or cleared.
    std::shared_ptr<const std::vector<unsigned char>> bytes;
    // offset counts the bytes already sent, and it only advances when the requestor deletes the
    // property.
    size_t offset = 0;
};

struct owned_format {
    Atom type = 0;
    std::shared_ptr<const std::vector<unsigned char>> bytes;
};

class clipboard_owner {
  public:
    ~clipboard_owner() { stop(); }

    // Returns once the owner's thread has taken the formats: true when it then owns the selection.
    bool offer(std::vector<clipboard_format> formats) {
        // The thread and the display connection are started on the first offer, or on the first
        // offer after a stop.
        if (!start()) return false;
        std::unique_lock guard(lock_);
        pending_ = std::move(formats);
        has_pending_ = true;
        wake();
        // The wait lasts at most five seconds. If it runs out, the formats stay pending and the
        // thread may still take them later, but this call returns false.
        taken_.wait_for(guard, std::chrono::seconds(5), [this] { return !has_pending_; });
        return !has_pending_ && owned_;
    }

    bool owned() const { return owned_; }

    void stop() {
        if (!thread_.joinable()) return;
        // The flag is set before the wake so that the loop sees it as soon as poll returns.
        stopping_ = true;
        wake();
        thread_.join();
        // The X error handling is restored before the connection closes.
        keep_x_errors_of(display_);
        XCloseDisplay(display_);
        close(wake_pipe_[0]);
        close(wake_pipe_[1]);
        display_ = nullptr;
        owned_ = false;
        // These are reset so that a later start finds the same state as a first one.
        stopping_ = false;
    }

  private:
    Display* display_ = nullptr;
    Window window_ = 0;
    Atom clipboard_ = 0, targets_ = 0, incr_ = 0, atom_pair_ = 0;
    // A byte written to the pipe makes poll return, so the thread notices new formats or a stop
    // without waiting for an X event.
    int wake_pipe_[2] = {-1, -1};
    std::thread thread_;
    std::atomic<bool> stopping_{false}, owned_{false};
    std::mutex lock_;
    std::condition_variable taken_;
    std::vector<clipboard_format> pending_;  // under lock_
    bool has_pending_ = false;               // under lock_
    std::vector<owned_format> formats_;      // owner thread only
    std::list<incremental_send> sends_;      // owner thread only
    // max_piece_ is the largest number of bytes sent in one property change, and it is set in
    // start.
    size_t max_piece_ = 0;

    bool start() {
        if (thread_.joinable()) return true;
        display_ = XOpenDisplay(nullptr);
        if (!display_) {
            std::fprintf(stderr, "clipboard: no X display\n");
            return false;
        }
        // A requestor may go away in the middle of a transfer.
        drop_x_errors_of(display_);
        if (pipe(wake_pipe_) != 0) {
            keep_x_errors_of(display_);
            XCloseDisplay(display_);
            display_ = nullptr;
            return false;
        }
        // The owner is a 1x1 window that is never mapped. It owns the selection and is the source
        // of server timestamps, and the property mask is what lets server_time see its own change.
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(display_, window_, PropertyChangeMask);
        clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
        targets_ = XInternAtom(display_, "TARGETS", False);
        incr_ = XInternAtom(display_, "INCR", False);
        atom_pair_ = XInternAtom(display_, "ATOM_PAIR", False);
        // Pieces well inside one request, whatever the server's limit.
        max_piece_ = size_t(std::min<long>(XMaxRequestSize(display_), 65536)) * 4 - 1024;
        XFlush(display_);
        thread_ = std::thread([this] { serve(); });
        return true;
    }

    void wake() {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = write(wake_pipe_[1], &byte, 1);
    }

    void serve() {
        pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
        while (!stopping_) {
            take_pending();
            // Xlib may already have read events into its queue, where poll cannot see them, so the
            // queue is drained before the thread waits.
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                handle(event);
            }
            XFlush(display_);
            // The one-second timeout rechecks stopping_ at least once a second. Pipe bytes are
            // drained so the next poll does not return at once.
            if (poll(fds, 2, 1000) > 0 && (fds[1].revents & POLLIN)) {
                char buffer[64];
                [[maybe_unused]] const ssize_t n = read(wake_pipe_[0], buffer, sizeof buffer);
            }
        }
        XDestroyWindow(display_, window_);
        XFlush(display_);
    }

    void take_pending() {
        const std::lock_guard guard(lock_);
        if (!has_pending_) return;
        formats_.clear();
        for (clipboard_format& f : pending_)
            formats_.push_back({XInternAtom(display_, f.mime_type.c_str(), False),
                                std::make_shared<const std::vector<unsigned char>>(std::move(f.bytes))});
        pending_.clear();
        // A real server time is used rather than CurrentTime. Ownership is then confirmed by
        // reading it back, because setting it does not report failure.
        XSetSelectionOwner(display_, clipboard_, window_, server_time());
        owned_ = XGetSelectionOwner(display_, clipboard_) == window_;
        if (!owned_) std::fprintf(stderr, "clipboard: the selection could not be owned\n");
        // Clearing the flag and notifying ends the wait in offer, which then reads owned_.
        has_pending_ = false;
        taken_.notify_all();
    }

    // A server timestamp, from a property change on our own window.
    Time server_time() {
        const unsigned char none = 0;
        const Atom stamp = XInternAtom(display_, "KOVALU_TIMESTAMP", False);
        // A zero-length append changes nothing, but the server still sends a PropertyNotify with
        // its time. XWindowEvent blocks until that event arrives and leaves other events queued.
        XChangeProperty(display_, window_, stamp, XA_STRING, 8, PropModeAppend, &none, 0);
        XEvent event;
        XWindowEvent(display_, window_, PropertyChangeMask, &event);
        return event.xproperty.time;
    }

    void handle(const XEvent& event) {
        switch (event.type) {
        case SelectionRequest:
            answer(event.xselectionrequest);
            break;
        case SelectionClear:
            // Another client took the clipboard. The formats are dropped, but transfers in
            // progress keep going on their shared bytes.
            if (event.xselectionclear.selection == clipboard_) {
                owned_ = false;
                formats_.clear();
            }
            break;
        case PropertyNotify:
            // Only a deletion advances a transfer. The NewValue notifications from the thread's
            // own changes are ignored.
            if (event.xproperty.state == PropertyDelete)
                continue_send(event.xproperty.window, event.xproperty.atom);
            break;
        case DestroyNotify:
            forget_sends(event.xdestroywindow.window);
            break;
        default:
            break;
        }
    }

    const owned_format* find(Atom type) const {
        for (const owned_format& f : formats_)
            if (f.type == type) return &f;
        return nullptr;
    }

    void answer(const XSelectionRequestEvent& request) {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = request.display;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        // Old clients name no property: the target is the property then.
        const Atom property = request.property != None ? request.property : request.target;
        // A reply with property None tells the requestor that the request was refused.
        reply.property = deliver(request.requestor, request.target, property) ? property : None;
        XSendEvent(display_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    }

    bool deliver(Window requestor, Atom target, Atom property) {
        if (!owned_) return false;
        if (target == targets_) {
            // TARGETS lists itself and then each owned type, as 32-bit atoms.
            std::vector<Atom> list{targets_};
            for (const owned_format& f : formats_) list.push_back(f.type);
            XChangeProperty(display_, requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list.data()), int(list.size()));
            return true;
        }
        const owned_format* f = find(target);
        if (!f) return false;
        // A format up to max_piece_ bytes goes in one property change, with no INCR.
        if (f->bytes->size() <= max_piece_) {
            XChangeProperty(display_, requestor, property, target, 8, PropModeReplace, f->bytes->data(),
                            int(f->bytes->size()));
            return true;
        }
        start_send(requestor, property, *f);
        return true;
    }

    void start_send(Window requestor, Atom property, const owned_format& f) {
        // A requestor that goes away before the end takes its transfer with it.
        XSelectInput(display_, requestor, PropertyChangeMask | StructureNotifyMask);
        // The INCR value is the total size, capped to fit a 32-bit item, and it is passed as a
        // long as Xlib expects for format 32.
        const long size = long(std::min<size_t>(f.bytes->size(), size_t(0x7fffffff)));
        XChangeProperty(display_, requestor, property, incr_, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&size), 1);
        // The offset starts at 0. The first piece is sent only once the requestor deletes the INCR
        // property.
        sends_.push_back({requestor, property, f.type, f.bytes, 0});
    }

    void forget_sends(Window requestor) {
        // All of the window's transfers are dropped, whatever property they use.
        sends_.remove_if([requestor](const incremental_send& send) { return send.requestor == requestor; });
    }

    // The requestor deleted the property: the next piece, and an empty one to finish.
    void continue_send(Window requestor, Atom property) {
        for (auto it = sends_.begin(); it != sends_.end(); ++it) {
            if (it->requestor != requestor || it->property != property) continue;
            // For example, 600000 bytes with a 261120-byte piece go as 261120, 261120 and 77760
            // bytes. A final zero-byte piece then ends the transfer.
            const size_t n = std::min(max_piece_, it->bytes->size() - it->offset);
            XChangeProperty(display_, requestor, property, it->type, 8, PropModeReplace,
                            it->bytes->data() + it->offset, int(n));
            it->offset += n;
            if (n == 0) {
                // The thread stops listening to the requestor's events, then drops the finished
                // transfer.
                XSelectInput(display_, requestor, NoEventMask);
                sends_.erase(it);
            }
            return;
        }
    }
};

clipboard_owner& owner() {
    // One owner is created on first use and destroyed at exit, which stops its thread through the
    // destructor.
    static clipboard_owner o;
    return o;
}

// owner_lock serialises offer and stop between calling threads. clipboard_image_owned reads the
// atomic owned_ without taking it.
std::mutex& owner_lock() {
    static std::mutex m;
    return m;
}

}  // namespace

bool set_clipboard_image(std::vector<clipboard_format> formats) {
    const std::lock_guard guard(owner_lock());
    return owner().offer(std::move(formats));
}

bool clipboard_image_owned() {
    return owner().owned();
}

void release_clipboard_owner() {
    const std::lock_guard guard(owner_lock());
    owner().stop();
}
