#include "platform/console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace zov::platform {

namespace {

void Drop_Line_End(std::string& s) {
    if (!s.empty() && s.back() == '\n') s.pop_back();
    if (!s.empty() && s.back() == '\r') s.pop_back();
}

// Reads one line from stdin; false at end of input with nothing read.
bool Read_Stdin_Line(std::string& line) {
    line.clear();
    int c;
    bool any = false;
    while ((c = std::getc(stdin)) != EOF) {
        any = true;
        if (c == '\n') break;
        line += static_cast<char>(c);
    }
    if (!any) return false;
    Drop_Line_End(line);
    return true;
}

}  // namespace

void Console_Write(std::string_view text) {
    if (Console.scripted) {
        Console.captured += text;
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Line by line also into a file or a pipe, so that the log of a run that is killed holds
    // every line written before.
    if (text.find('\n') != std::string_view::npos) std::fflush(stdout);
}

void Console_Line(std::string_view text) {
    Console_Write(text);
    Console_Write("\n");
}

bool Console_Read_Line(std::string_view prompt, std::string& answer) {
    answer.clear();
    Console_Write(prompt);
    if (Console.scripted) {
        if (Console.next_line >= Console.script.size()) return false;
        answer = Console.script[Console.next_line++];
        Drop_Line_End(answer);
        return true;
    }
    std::fflush(stdout);
    return Read_Stdin_Line(answer);
}

void Console_Set_Row(int row) {
    if (Console.scripted || !isatty(STDOUT_FILENO)) return;
    if (row < 1) row = 1;
    // CSI <row> d: vertical position absolute; the column stays where it is.
    std::fprintf(stdout, "\x1b[%dd", row);
    std::fflush(stdout);
}

int Console_Key_Poll() {
    if (Console.scripted) {
        if (Console.next_key >= Console.keys.size()) return 0;
        return static_cast<unsigned char>(Console.keys[Console.next_key++]);
    }
    // A terminal that has hung up answers its requests with EIO: no key can come any more.
    if (!isatty(STDIN_FILENO)) {
        if (errno == EIO) Console.input_ended = true;
        return 0;
    }
    std::fflush(stdout);
    // Non-canonical mode without echo for the one look at the keyboard, then restore.
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) {
        if (errno == EIO) Console.input_ended = true;
        return 0;
    }
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    unsigned char c = 0;
    int key = 0;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, 0) > 0) {
        if (p.revents & POLLIN) {
            // Readable but nothing read (0 or an error other than a retry): the input has ended.
            const ssize_t got = read(STDIN_FILENO, &c, 1);
            if (got == 1) {
                key = c;
            } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                Console.input_ended = true;
            }
        } else if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            Console.input_ended = true;
        }
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return key;
}

void Console_Wait_Key() {
    if (Console.scripted) {
        if (Console.next_line < Console.script.size()) ++Console.next_line;
        return;
    }
    std::fflush(stdout);
    std::string dropped;
    Read_Stdin_Line(dropped);
}

bool Console_Input_Is_Terminal() { return !Console.scripted && isatty(STDIN_FILENO); }

bool Console_Input_Ended() { return !Console.scripted && Console.input_ended; }

void Console_Use_Script(std::vector<std::string> lines) {
    Console = Console_State{};
    Console.scripted = true;
    Console.script = std::move(lines);
}

void Console_Script_Keys(std::string_view keys) {
    Console.keys = std::string(keys);
    Console.next_key = 0;
}

std::string Console_Captured() { return Console.captured; }

std::size_t Console_Script_Left() {
    return Console.next_line < Console.script.size() ? Console.script.size() - Console.next_line : 0;
}

void Console_Use_Real() { Console = Console_State{}; }

}  // namespace zov::platform
