#include "app/help/help_trust.h"

#include "app/help/approval_prompt.h"
#include "app/help/help_approvals.h"
#include "kit/text/printable.h"

namespace app {

bool ProbeHelpProgram(HelpProgram& held, const std::vector<std::string>& environment,
                      const AskApproval& ask, std::string& exitNote) {
  HelpProgram program = HelpProgram::Open(kHelpProgramName);
  if (!program.IsOpen()) return false;
  const std::string file = ApprovalsFile(environment);
  std::string unsafe;
  const Approval approval = LookUpApproval(file, program.path(), program.digest(), unsafe);
  if (!unsafe.empty())
    exitNote = "approvals of help programs are neither read nor written, so " +
               std::string(kShownHelpProgramName) + " is asked about at every start: " + unsafe;
  if (approval != Approval::kApproved) {
    if (!ask(DescribeHelpProgram(kShownHelpProgramName, program.info(),
                                 approval == Approval::kChanged)))
      return false;
    // Approved for this run all the same; the next run will ask again.
    if (unsafe.empty())
      if (const SaveResult saved = RecordApproval(file, program.path(), program.digest());
          !saved.Saved())
        exitNote = "cannot record the approval in " + kit::Printable(file) + ": " +
                   kit::Printable(saved.reason);
  }
  // The sealed copy that was described and fingerprinted: what runs, now and on F1.
  held = std::move(program);
  return true;
}

bool HoldApprovedHelpProgram(HelpProgram& held, const std::vector<std::string>& environment) {
  if (held.IsOpen()) return true;
  HelpProgram program = HelpProgram::Open(kHelpProgramName);
  std::string unsafe;  // said once, by the start-up probe
  if (!program.IsOpen() || LookUpApproval(ApprovalsFile(environment), program.path(),
                                          program.digest(), unsafe) != Approval::kApproved)
    return false;
  held = std::move(program);
  return true;
}

}  // namespace app
