// Trust on first use for the help program: it may run only once the user has approved its
// content, asked at start-up before the editor takes the terminal. What may run is held open
// here; running it is the run's business.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/help/help_program.h"

namespace app {

// Puts the description line and the question to the user; true when the answer approves.
using AskApproval = std::function<bool(const std::string& description)>;

// The start-up probe: finds the help program; when its content is not approved yet, asks (the
// approvals file is found through environment). True when an approved program is then held in
// `held`, to be run at once. A program the checks of HelpProgram::Open refuse is never asked
// about; a refused question leaves it unapproved for the run. exitNote is set to what the user
// is told at exit when approvals cannot be kept (then every start asks) or recorded.
bool ProbeHelpProgram(HelpProgram& held, const std::vector<std::string>& environment,
                      const AskApproval& ask, std::string& exitNote);

// For F1: true when `held` is an approved help program (its sealed copy). Without one, the
// working directory is looked at anew and a program is taken only when its content was
// approved before (nobody is asked once the screen is the editor's).
bool HoldApprovedHelpProgram(HelpProgram& held, const std::vector<std::string>& environment);

}  // namespace app
