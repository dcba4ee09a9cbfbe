#pragma once
// Tests of what permissions deny need an ordinary user's rights: the
// superuser's capabilities pass every check. Where the tests run with them
// (as root, as CI does), such a test runs itself again in a child program
// that has dropped every capability before it starts, and takes that run's
// result. The child keeps the user (root, without its powers): it reads
// what the tests read, wherever the checkout lies, and no user is made.

// With the capabilities that pass permission checks: runs the current test
// again held to permissions, fails it with the child's output unless that
// run passed, and returns true; the test then ends. Without them (any
// other user, or the child itself): false, and the test goes on.
bool RerunAsOrdinaryUser();

// Whether permissions bind this program: it has none of the capabilities
// that pass their checks (any user but root, or root's child above). What
// only the superuser may do is decided by this, not by the user's number.
bool PermissionsBind();
