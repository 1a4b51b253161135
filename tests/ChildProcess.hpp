#pragma once
// Runs a piece of a test case in a forked child of the test program, for work that must not
// touch the test program's own process (a changed standard output, a limit, a one-time build),
// with every check the child makes reported in the parent's result.
#include <functional>
#include <string>

namespace child_process {

// Runs `body` in a forked child; what the body puts in its argument is answered here. Each
// GoogleTest failure the child records, an exception that escapes the body, and a child that
// does not end normally are recorded as failures of the current test case.
std::string run(const std::function<void(std::string& answer)>& body);

}  // namespace child_process
