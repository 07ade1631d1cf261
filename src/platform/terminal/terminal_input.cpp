// The terminal back end's input: keys and the mouse as the terminal sends
// them, read without blocking the game's frames, turned into messages.

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/terminal/terminal_back_end.h"

namespace platform::terminal {

void TerminalPlatform::post_message(const Message& message) {
    // Full screen is the terminal's own business: the game's switch does nothing.
    if (message.kind == MessageKind::DisplayToggle) return;
    queue_.push_back(message);
}

void TerminalPlatform::end_session() {
    if (end_posted_) return;
    end_posted_ = true;
    Message message;
    message.kind = MessageKind::EndSession;
    // Ahead of anything waiting: the game stops now.
    queue_.push_front(message);
}

void TerminalPlatform::collect(int timeout_ms) {
    check_signals();
    if (deliverable() && timeout_ms < 0) timeout_ms = 0;
    std::vector<TerminalInput> inputs;
    if (input_closed_ || !active_) {
        if (timeout_ms > 0) ::usleep(static_cast<useconds_t>(timeout_ms) * 1000);
    } else {
        int wait = timeout_ms;
        const int escape_wait = decoder_.wait_ms(tick_count());
        if (escape_wait >= 0 && (wait < 0 || escape_wait < wait)) wait = escape_wait;
        const int wake = signal_wake_descriptor();
        pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {wake, POLLIN, 0}};
        const pollfd& input = waits[0];
        if (::poll(waits, wake >= 0 ? 2 : 1, wait) > 0) {
            if (waits[1].revents & POLLIN) {
                char drained[64];
                while (::read(wake, drained, sizeof drained) > 0) {
                }
            }
            if (input.revents & POLLIN) {
                char bytes[4096];
                const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
                if (got > 0) {
                    decoder_.feed(bytes, static_cast<size_t>(got), tick_count(), inputs);
                } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                    input_closed_ = true;
                }
            } else if (input.revents & (POLLHUP | POLLERR | POLLNVAL)) {
                input_closed_ = true;
            }
        }
        decoder_.expire(tick_count(), inputs);
    }
    // The terminal is gone: nothing more will come, so the game ends.
    if (input_closed_) end_session();
    // While the terminal is too small the game waits: what is typed or
    // clicked meanwhile is read and dropped, never kept for later. Input
    // read together with a change of size may come from either side of it,
    // so it goes too when the terminal was or is now too small.
    const bool small_while_waiting = too_small_;
    check_signals();
    if (!small_while_waiting && !too_small_)
        for (const TerminalInput& input : inputs) translate(input);
}

void TerminalPlatform::translate(const TerminalInput& input) {
    Message message;
    switch (input.kind) {
        case TerminalInput::Kind::Key:
            // A terminal sends a press, and sends it again while the key is
            // held: each is a press followed at once by its release. Held
            // keys thus repeat at the terminal's own rate, and the game's
            // repeat rule, which looks for keys still down, never doubles them.
            message.kind = MessageKind::KeyDown;
            message.key = input.key;
            message.shift_state = input.shift ? 1 : 0;
            queue_.push_back(message);
            message = Message{};
            message.kind = MessageKind::KeyUp;
            message.key = input.key;
            queue_.push_back(message);
            break;
        case TerminalInput::Kind::PointerMove:
            if (input.column >= GRID_COLUMNS || input.row >= GRID_ROWS) {
                if (pointer_inside_) push(MessageKind::MouseLeave);
                pointer_inside_ = false;
                break;
            }
            pointer_inside_ = true;
            message.kind = MessageKind::PointerCell;
            message.x = input.column;
            message.y = input.row;
            queue_.push_back(message);
            break;
        case TerminalInput::Kind::ButtonDown:
            if (!pointer_inside_) break;
            push(input.left ? MessageKind::LeftButtonDown : MessageKind::RightButtonDown);
            (input.left ? left_down_ : right_down_) = true;
            break;
        case TerminalInput::Kind::ButtonUp:
            push(input.left ? MessageKind::LeftButtonUp : MessageKind::RightButtonUp);
            (input.left ? left_down_ : right_down_) = false;
            break;
    }
}

bool TerminalPlatform::peek_message(Message& out) {
    collect(0);
    if (!deliverable()) return false;
    const MessageKind kind = queue_.front().kind;
    out = queue_.front();
    queue_.pop_front();
    if (kind == MessageKind::LeftButtonDown || kind == MessageKind::RightButtonDown) holding_release_ = true;
    return true;
}

bool TerminalPlatform::deliverable() const {
    if (queue_.empty()) return false;
    const MessageKind kind = queue_.front().kind;
    // A quick click comes in one read, press and release together; the
    // release waits for a frame, so the game sees the button down.
    return !(holding_release_ && (kind == MessageKind::LeftButtonUp || kind == MessageKind::RightButtonUp));
}

void TerminalPlatform::wait_for_event(uint32_t timeout_ms) {
    if (timeout_ms == WAIT_FOR_MESSAGE) collect(deliverable() ? 0 : -1);
    else collect(static_cast<int>(timeout_ms));
}

}  // namespace platform::terminal
