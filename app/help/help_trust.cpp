#include "app/help/help_trust.h"

#include <cstdio>

#include "app/help/approval_prompt.h"
#include "app/help/help_approvals.h"
#include "app/system/child_programs.h"
#include "kit/text/printable.h"

namespace app {

void ProbeHelpProgram(Session& session, kit::Console& console, const AskApproval& ask) {
  HelpProgram program = HelpProgram::Open(kHelpProgramName);
  if (!program.IsOpen()) return;
  const std::string file = ApprovalsFile(session.environment);
  const Approval approval = LookUpApproval(file, program.path(), program.digest());
  if (approval != Approval::kApproved) {
    if (!ask(DescribeHelpProgram(kShownHelpProgramName, program.info(),
                                 approval == Approval::kChanged)))
      return;
    if (const SaveResult saved = RecordApproval(file, program.path(), program.digest());
        !saved.ok) {
      // Approved for this run all the same; the next run will ask again.
      std::fprintf(stderr, "plv-edit: cannot record the approval in %s: %s\n",
                   kit::Printable(file).c_str(), kit::Printable(saved.reason).c_str());
    }
  }
  // The sealed copy that was described and fingerprinted: run as F1 would.
  session.helpProgram = std::move(program);
  RunHelpProgram(session, console);
  session.helpAvailable = true;
}

bool HoldApprovedHelpProgram(Session& session) {
  if (session.helpProgram.IsOpen()) return true;
  HelpProgram program = HelpProgram::Open(kHelpProgramName);
  if (!program.IsOpen() || LookUpApproval(ApprovalsFile(session.environment), program.path(),
                                          program.digest()) != Approval::kApproved)
    return false;
  session.helpProgram = std::move(program);
  return true;
}

}  // namespace app
