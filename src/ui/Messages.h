#pragma once

#include <QString>

#include <exception>

namespace brusvol::ui {

// The application's one error handler: a stop box with the failure's text and a full stop,
// captioned with the application name, over the active window, which stays as it was.
void ShowFailure(const std::exception &failure);

// Runs one event handler's body. Qt lets no exception cross its event loop, so every failure
// stops here and goes to ShowFailure; no handler catches on its own.
template <class Body>
void Guarded(Body &&body) noexcept {
    try {
        body();
    } catch (const std::exception &failure) {
        ShowFailure(failure);
    }
}

// An information box: no icon, captioned with the application name, one OK button, centred
// on the screen; returns when it is closed.
void ShowInformation(const QString &text);

}  // namespace brusvol::ui
