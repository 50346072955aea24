// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <exception>

#include "logic/numeric_text.h"

namespace brusvol::ui {

// The application's one error handler for the user's errors: a stop box with the calculation
// failure's text and a full stop, captioned with the application name, over the active window,
// which stays as it was.
void ShowFailure(const CalculationError &failure);

// Anything else that reaches a handler is a fault of the program, not of the input: it is logged
// as critical and the box says that the program met an internal error.
void ShowInternalError(const char *what);

// Runs one event handler's body. Qt lets no exception cross its event loop, so every failure
// stops here; no handler catches on its own.
template <class Body>
void Guarded(Body &&body) noexcept {
    try {
        body();
    } catch (const CalculationError &failure) {
        ShowFailure(failure);
    } catch (const std::exception &fault) {
        ShowInternalError(fault.what());
    } catch (...) {
        ShowInternalError("an exception of unknown type");
    }
}

// An information box: no icon, captioned with the application name, one OK button, centred
// on the screen; returns when it is closed.
void ShowInformation(const QString &text);

}  // namespace brusvol::ui
