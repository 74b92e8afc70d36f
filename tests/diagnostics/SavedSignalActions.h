#pragma once

#include <csignal>

// Keeps the actions of all classic signals (the sanitizers' handlers among them) and puts
// them back when it goes, so a test that installs crash handlers leaves the process as it was.
class SavedSignalActions {
public:
    SavedSignalActions() {
        for (int number = 1; number < 32; ++number) sigaction(number, nullptr, &actions_[number]);
        sigaltstack(nullptr, &stack_);
    }
    ~SavedSignalActions() {
        for (int number = 1; number < 32; ++number)
            if (number != SIGKILL && number != SIGSTOP) sigaction(number, &actions_[number], nullptr);
        sigaltstack(&stack_, nullptr);
    }
    SavedSignalActions(const SavedSignalActions&) = delete;
    SavedSignalActions& operator=(const SavedSignalActions&) = delete;

private:
    struct sigaction actions_[32] = {};
    stack_t stack_ = {};
};
