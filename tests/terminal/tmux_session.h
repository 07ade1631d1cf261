#pragma once
// The real game in a real terminal: a detached tmux session of a fixed size
// on a tmux server of the test's own, driven with send-keys and read back
// with capture-pane. The server and everything in it end with the session.

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

// `text` as one word for /bin/sh, whatever it holds.
inline std::string shell_quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs a shell command and answers what it printed.
inline std::string run_output(const std::string& command) {
    std::string output;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
        ::pclose(pipe);
    }
    return output;
}

class TmuxSession {
public:
    // Starts `command` (a /bin/sh command line) in `directory` in a pane of
    // `columns` × `rows`. The pane's TERM is `term`; the locale is UTF-8.
    TmuxSession(const std::filesystem::path& directory, const std::string& command, int columns, int rows,
                const std::string& term = "tmux-256color") {
        static int sessions = 0;
        socket_ = "burrowmire-test-" + std::to_string(::getpid()) + "-" + std::to_string(++sessions);
        const std::string inner = "cd " + shell_quote(directory.string()) + " && export TERM=" + shell_quote(term) +
                                  " LC_ALL=C.UTF-8 && " + command;
        tmux("new-session -d -s game -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " " +
             shell_quote(inner));
    }
    ~TmuxSession() { tmux("kill-server"); }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // One tmux command on this session's own server (no configuration file,
    // UTF-8 whatever the caller's locale).
    std::string tmux(const std::string& arguments) const {
        return run_output("env -u TMUX LC_ALL=C.UTF-8 tmux -u -f /dev/null -L " + shell_quote(socket_) + " " +
                          arguments + " 2>&1");
    }

    // The pane's text, one line a row, trailing spaces dropped.
    std::string capture() const { return tmux("capture-pane -p -t game"); }
    std::vector<std::string> rows() const {
        std::vector<std::string> lines;
        const std::string text = capture();
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        return lines;
    }
    // A tmux format of the pane, such as #{alternate_on}.
    std::string format(const std::string& text) const {
        std::string value = tmux("display-message -p -t game " + shell_quote(text));
        while (!value.empty() && value.back() == '\n') value.pop_back();
        return value;
    }

    // Polls the pane until `done` holds for its text; false after `seconds`.
    bool wait_for(const std::function<bool(const std::string&)>& done, double seconds = 60) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done(capture())) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    bool wait_for_text(const std::string& text, double seconds = 60) const {
        return wait_for([&](const std::string& screen) { return screen.find(text) != std::string::npos; }, seconds);
    }

    // Key names as tmux knows them (Enter, Right, F10, C-c).
    void keys(const std::string& names) const { tmux("send-keys -t game " + names); }
    // Bytes typed as they are, escape sequences included.
    void literal(const std::string& bytes) const { tmux("send-keys -t game -l " + shell_quote(bytes)); }
    void resize(int columns, int rows) const {
        tmux("resize-window -t game -x " + std::to_string(columns) + " -y " + std::to_string(rows));
    }

    // The system ending the game: Ctrl+C typed for SIGINT, as a player
    // would, the signal itself sent to the game otherwise. False when there
    // is no game to send it to.
    bool end_game(int signal) const {
        if (signal == SIGINT) {
            keys("C-c");
            return true;
        }
        const int game = child_pid();
        return game > 0 && ::kill(game, signal) == 0;
    }

    // The process the pane's shell started (the game), or 0.
    int child_pid() const {
        const std::string shell = format("#{pane_pid}");
        const std::string children =
            run_output("cat /proc/" + shell_quote(shell) + "/task/" + shell_quote(shell) + "/children 2>/dev/null");
        return std::atoi(children.c_str());
    }

private:
    std::string socket_;
};

}  // namespace test_support
