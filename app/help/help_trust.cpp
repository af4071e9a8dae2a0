#include "app/help/help_trust.h"

#include "app/help/approval_prompt.h"
#include "app/help/help_approvals.h"
#include "app/system/child_programs.h"
#include "kit/text/printable.h"

namespace app {

void ProbeHelpProgram(Session& session, kit::Console& console, const AskApproval& ask) {
  HelpProgram program = HelpProgram::Open(kHelpProgramName);
  if (!program.IsOpen()) return;
  const std::string file = ApprovalsFile(session.environment);
  std::string unsafe;
  const Approval approval = LookUpApproval(file, program.path(), program.digest(), unsafe);
  if (!unsafe.empty())
    session.exitNote = "approvals of help programs are neither read nor written, so " +
                       std::string(kShownHelpProgramName) +
                       " is asked about at every start: " + unsafe;
  if (approval != Approval::kApproved) {
    if (!ask(DescribeHelpProgram(kShownHelpProgramName, program.info(),
                                 approval == Approval::kChanged)))
      return;
    // Approved for this run all the same; the next run will ask again.
    if (unsafe.empty())
      if (const SaveResult saved = RecordApproval(file, program.path(), program.digest());
          !saved.ok)
        session.exitNote = "cannot record the approval in " + kit::Printable(file) + ": " +
                           kit::Printable(saved.reason);
  }
  // The sealed copy that was described and fingerprinted: run as F1 would.
  session.helpProgram = std::move(program);
  RunHelpProgram(session, console);
  session.helpAvailable = true;
}

bool HoldApprovedHelpProgram(Session& session) {
  if (session.helpProgram.IsOpen()) return true;
  HelpProgram program = HelpProgram::Open(kHelpProgramName);
  std::string unsafe;  // said once, by the start-up probe
  if (!program.IsOpen() || LookUpApproval(ApprovalsFile(session.environment), program.path(),
                                          program.digest(), unsafe) != Approval::kApproved)
    return false;
  session.helpProgram = std::move(program);
  return true;
}

}  // namespace app
