// A silent run (BUILDING 2=Yes, or /S on the command line) shows no window at
// any moment and never waits for a click, so every question a run can ask
// has its answer here, chosen so that a run never reports success for work
// it did not do. The README's table "How setup ends" lists them for package
// authors and deployment tools; each answer is written to the run log.
//
//   critical file that cannot be installed   the run stops: kExitFailed
//   ordinary file that cannot be copied      skipped, the run goes on, ends kExitFailed
//   service that cannot be created/started   skipped, the run goes on, ends kExitFailed
//   merge module whose program cannot start,
//     or whose installer cannot start or
//     ends with a code other than 0          the run goes on, ends kExitFailed
//   disk prompt of a split set               no disk comes: the run stops, kExitFailed
//   requirement, rights or mode refusal      the message goes to the log: kExitRefused
//   the package's own message (a condition)  to the log, the run goes on
//   a web file that does not arrive         no status box, the run goes on, ends kExitFailed
//   a web file refused (digest, size)        as a file that cannot be copied
//   restart asked by the package             never done: kExitRestartNeeded
//   a close request from outside             the run stops: kExitCancelled
//   the language question                    the package's own language
#pragma once

namespace qx {

// True once the run is known to be silent: from /S at once, from the setup
// script once it has been read.
bool SilentRun();

}  // namespace qx
