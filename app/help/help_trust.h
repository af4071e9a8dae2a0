// Trust on first use for the help program: it runs only once the user has approved its
// content, asked at start-up before the editor takes the terminal.
#pragma once

#include <functional>
#include <string>

#include "app/run/session.h"
#include "kit/console/console.h"

namespace app {

// Puts the description line and the question to the user; true when the answer approves.
using AskApproval = std::function<bool(const std::string& description)>;

// The start-up probe: finds the help program; when its content is not approved yet, asks;
// an approved program is held in the session and run at once (F1). A program the checks of
// HelpProgram::Open refuse is never asked about; a refused question leaves it unapproved for
// the run.
void ProbeHelpProgram(Session& session, kit::Console& console, const AskApproval& ask);

// For F1: true when the session holds an approved help program (its sealed copy).
// Without one, the working directory is looked at anew and a program is taken only when its
// content was approved before (nobody is asked once the screen is the editor's).
bool HoldApprovedHelpProgram(Session& session);

}  // namespace app
