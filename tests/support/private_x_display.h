#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>

// An X server of the test process's own: the pointer and the keyboard focus that xdotool moves are
// shared by every window of a display, and other tests running beside this one open theirs on the
// same one. It lasts as long as the process, since the X connection does.
class private_x_display {
  public:
    private_x_display() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // not left behind by a test process that dies
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1200x24", "-noreset", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char number[16] = {};
        const ssize_t n = pid_ > 0 ? read(fds[0], number, sizeof number - 1) : 0;
        close(fds[0]);
        std::string digits;
        for (ssize_t i = 0; i < n && std::isdigit(static_cast<unsigned char>(number[i])); ++i)
            digits += number[i];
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
    }
    bool ready() const { return ready_; }

  private:
    pid_t pid_ = -1;
    bool ready_ = false;
    std::string saved_;
};
