#pragma once
// The system clipboard's image side: an image is offered on the X11 CLIPBOARD selection by a hidden
// window of our own, served by its own thread, in each of the formats given (answering TARGETS, and
// sending large data in increments), until another program takes the selection. Any thread.
#include <string>
#include <vector>

struct clipboard_format {
    std::string mime_type;  // "image/png", say
    std::vector<unsigned char> bytes;
};

// False, with the reason on stderr, when there is no X display or the selection cannot be owned.
bool set_clipboard_image(std::vector<clipboard_format> formats);
// True while our window owns the selection (another program has not taken it).
bool clipboard_image_owned();
// The owner's thread stopped and its connection closed; a later set starts them again.
void release_clipboard_owner();
