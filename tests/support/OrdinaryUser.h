#pragma once
// Tests of what permissions deny need an ordinary user: the superuser passes
// every check. Where the tests run as the superuser (CI does), such a test
// runs itself again in a child program as the system user made for the
// tests (scripts/add-test-user) and takes that run's result.

// The user the child program runs as.
inline constexpr const char* OrdinaryTestUser = "tessaral-test";

// As the superuser: runs the current test again as the ordinary test user,
// fails it with the child's output unless that run passed, and returns true;
// the test then ends. As any other user: false, and the test goes on.
bool RerunAsOrdinaryUser();
