/*
 * Opens a second X connection with a 1x1 window of its own and asks the CLIPBOARD owner to put the
 * value in a given target into the property KOVALU_TEST_PASTE on that window, then reads it back
 * with XGetWindowProperty. request() deletes the property, calls XConvertSelection and waits for
 * SelectionNotify; when the reply's type is INCR it follows PropertyNotify events piece by piece
 * until an empty piece ends the transfer. Every wait goes through the private wait_for, which
 * drains Xlib's queue and polls the connection for up to five seconds. abandon_incremental closes
 * the connection itself, after which connected() is false and the destructor does nothing.
 */
#pragma once
// Another X client for the clipboard tests: its own connection and window, asking for the CLIPBOARD
// selection in a given target the way a pasting program does, incremental transfers included.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class x_selection_reader {
  public:
    x_selection_reader() {
        display_ = XOpenDisplay(nullptr);
        if (!display_) return;
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        // PropertyChangeMask is what lets PropertyNotify events reach read_increments; without it
        // every incremental transfer would run into the five-second timeout.
        XSelectInput(display_, window_, PropertyChangeMask);
        clipboard_ = atom("CLIPBOARD");
        property_ = atom("KOVALU_TEST_PASTE");
    }
    ~x_selection_reader() {
        // display_ is null both when XOpenDisplay failed and after abandon_incremental has already
        // destroyed the window and closed the connection.
        if (!display_) return;
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
    x_selection_reader(const x_selection_reader&) = delete;
    x_selection_reader& operator=(const x_selection_reader&) = delete;

    bool connected() const { return display_ != nullptr; }
    Atom atom(const char* name) { return XInternAtom(display_, name, False); }
    std::string atom_name(Atom a) {
        char* name = XGetAtomName(display_, a);
        std::string s = name ? name : "";
        if (name) XFree(name);
        return s;
    }

    struct reply {
        Atom type = None;
        int format = 0;
        std::vector<unsigned char> bytes;  // for format 32, one long per item
        bool incremental = false;
    };

    // Nothing when the owner refused the target or did not answer in time.
    std::optional<reply> request(const char* target) {
        // Clearing the property first keeps a value left over from an earlier request from being
        // read as this one's reply.
        XDeleteProperty(display_, window_, property_);
        XConvertSelection(display_, clipboard_, atom(target), property_, window_, CurrentTime);
        XFlush(display_);
        XEvent event;
        if (!wait_for([&](const XEvent& e) { return e.type == SelectionNotify; }, event)) return std::nullopt;
        // A SelectionNotify whose property is None is how an owner refuses a target.
        if (event.xselection.property == None) return std::nullopt;
        // Reading with delete set matters for INCR: under the ICCCM, deleting the INCR property is
        // the requestor's signal for the owner to send the first piece.
        reply r = read_property(true);
        if (r.type != atom("INCR")) return r;
        return read_increments();
    }

    // Asks for a target sent in increments, takes the first notice and goes away without the rest.
    bool abandon_incremental(const char* target) {
        XConvertSelection(display_, clipboard_, atom(target), property_, window_, CurrentTime);
        XFlush(display_);
        XEvent event;
        if (!wait_for([&](const XEvent& e) { return e.type == SelectionNotify; }, event)) return false;
        // Deleting the INCR notice starts the owner's transfer, and the connection is then closed
        // before any piece is read.
        const bool incremental = read_property(true).type == atom("INCR");
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
        display_ = nullptr;
        return incremental;
    }

    // Takes the selection away from whoever owns it.
    void take_selection() {
        // The previous owner is sent SelectionClear by the server.
        XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
        XFlush(display_);
    }

  private:
    Display* display_ = nullptr;
    Window window_ = 0;
    Atom clipboard_ = 0, property_ = 0;

    template <typename Match>
    bool wait_for(Match match, XEvent& event) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            // XPending comes first because events Xlib has already read off the socket sit in its
            // queue, where poll on the descriptor cannot see them.
            while (XPending(display_)) {
                XNextEvent(display_, &event);
                if (match(event)) return true;
            }
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            // poll's result is ignored: it only sleeps up to 50 ms, and the loop checks XPending
            // and the deadline again either way.
            poll(&fd, 1, 50);
        }
        return false;
    }

    reply read_property(bool remove) {
        reply r;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // Offset 0 and the largest long length ask for the whole property in one call.
        XGetWindowProperty(display_, window_, property_, 0, 0x7fffffff, remove ? True : False,
                           AnyPropertyType, &type, &format, &count, &after, &data);
        r.type = type;
        r.format = format;
        if (data) {
            // Xlib hands format-32 data back as an array of long, so each item takes sizeof(long)
            // bytes; for example three format-32 items on an LP64 system give 24 bytes, while
            // formats 8 and 16 give 1 and 2 bytes per item.
            const size_t unit = format == 32 ? sizeof(long) : size_t(format / 8);
            r.bytes.assign(data, data + count * unit);
            XFree(data);
        }
        // The flush sends the property's deletion to the server; the owner waits for that deletion
        // before writing the next piece.
        XFlush(display_);
        return r;
    }

    std::optional<reply> read_increments() {
        reply all;
        all.incremental = true;
        for (;;) {
            XEvent event;
            if (!wait_for(
                    [&](const XEvent& e) {
                        // Only a new value on our own property counts; the PropertyDelete events
                        // caused by our own deletes are skipped.
                        return e.type == PropertyNotify && e.xproperty.atom == property_ &&
                               e.xproperty.state == PropertyNewValue;
                    },
                    event))
                return std::nullopt;
            reply piece = read_property(true);
            all.type = piece.type;
            all.format = piece.format;
            // A zero-length piece marks the end of an INCR transfer; its type and format have
            // already been copied into the result.
            if (piece.bytes.empty()) return all;
            all.bytes.insert(all.bytes.end(), piece.bytes.begin(), piece.bytes.end());
        }
    }
};
