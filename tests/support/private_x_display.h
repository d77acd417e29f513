#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

// An X server of the test process's own: the pointer and the keyboard focus that xdotool moves are
// shared by every window of a display, and other tests running beside this one open theirs on the
// same one. It lasts as long as the process, since the X connection does. Its screen is kept in a
// file (an XWD image that the server writes through), so that a test can read what it shows: the
// menus and dialogs too, which the program's own capture of its view leaves out.
class private_x_display {
  public:
    private_x_display() {
        char directory[] = "/tmp/kvl_xvfb_XXXXXX";
        if (!mkdtemp(directory)) return;
        screen_directory_ = directory;
        int fds[2];
        // Close-on-exec, or an xdotool started by another thread would hold the write end open.
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // not left behind by a test process that dies
            fcntl(fds[1], F_SETFD, 0);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1200x24", "-fbdir",
                   directory, "-noreset", "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        const std::string digits = pid_ > 0 ? read_display_number(fds[0]) : "";
        close(fds[0]);
        if (digits.empty()) return;
        if (const char* display = std::getenv("DISPLAY")) saved_ = display;
        setenv("DISPLAY", (":" + digits).c_str(), 1);
        ready_ = true;
    }
    ~private_x_display() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (ready_) setenv("DISPLAY", saved_.c_str(), 1);
        if (!screen_directory_.empty()) {
            std::remove(screen_file().c_str());
            rmdir(screen_directory_.c_str());
        }
    }
    bool ready() const { return ready_; }
    // The server killed, as when the display machine's X server goes away; DISPLAY still names it.
    void kill_server() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    std::string screen_file() const { return screen_directory_ + "/Xvfb_screen0"; }

  private:
    // Xvfb writes the number and its newline apart and dies if the second write finds the pipe
    // closed, so the whole line is read before the pipe goes.
    static std::string read_display_number(int fd) {
        std::string line;
        char c = 0;
        while (line.size() < 16) {
            const ssize_t n = read(fd, &c, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0 || c == '\n') break;
            line += c;
        }
        if (c != '\n' || line.empty()) return {};
        for (char d : line)
            if (!std::isdigit(static_cast<unsigned char>(d))) return {};
        return line;
    }

    pid_t pid_ = -1;
    bool ready_ = false;
    std::string saved_;
    std::string screen_directory_;
};
