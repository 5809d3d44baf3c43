// A failure the user is told about in words of the program's own (a text
// the records cannot hold, a printer that refused the job), as opposed to the
// input/output errors of the stored files. Handlers raise it; the window
// shows it in an error box and the handler ends there.
#pragma once
#include <stdexcept>
#include <string>

namespace trombela {

class UserError : public std::runtime_error {
public:
    explicit UserError(std::wstring message) : std::runtime_error("trombela"), message_(std::move(message)) {}
    const std::wstring& message() const { return message_; }

private:
    std::wstring message_;
};

}  // namespace trombela
