#include "app/help/help_trust.h"

#include <cstdio>

#include "app/help/approval_prompt.h"
#include "app/help/help_approvals.h"
#include "kit/text/printable.h"

namespace app {

bool ProbeHelpProgram(HelpProgram& held, const std::vector<std::string>& environment,
                      const AskApproval& ask) {
  HelpProgram program = HelpProgram::Open(kHelpProgramName);
  if (!program.IsOpen()) return false;
  const std::string file = ApprovalsFile(environment);
  const Approval approval = LookUpApproval(file, program.path(), program.digest());
  if (approval != Approval::kApproved) {
    if (!ask(DescribeHelpProgram(kShownHelpProgramName, program.info(),
                                 approval == Approval::kChanged)))
      return false;
    if (const SaveResult saved = RecordApproval(file, program.path(), program.digest());
        !saved.ok) {
      // Approved for this run all the same; the next run will ask again.
      std::fprintf(stderr, "plv-edit: cannot record the approval in %s: %s\n",
                   kit::Printable(file).c_str(), kit::Printable(saved.reason).c_str());
    }
    // The answer took the user a while: what runs must still be what was described.
    if (!program.Unchanged()) return false;
  }
  // Just opened and fingerprinted: it may run without its content being read again.
  held = std::move(program);
  return true;
}

bool HoldApprovedHelpProgram(HelpProgram& held, const std::vector<std::string>& environment) {
  if (held.IsOpen()) {
    if (held.Unchanged()) return true;
    held = HelpProgram();  // changed in place: not what was approved
  }
  HelpProgram program = HelpProgram::Open(kHelpProgramName);
  if (!program.IsOpen() || LookUpApproval(ApprovalsFile(environment), program.path(),
                                          program.digest()) != Approval::kApproved)
    return false;
  held = std::move(program);
  return true;
}

}  // namespace app
