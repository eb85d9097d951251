#pragma once

// Opening web addresses in the user's browser, in place of the phone's URL opening. Only http and
// https addresses are opened, by running xdg-open with the address as its one argument (no
// shell), and never in a run without a window on screen.

#include <string>
#include <vector>

//! Whether text is an address we open: "http://" or "https://" (the scheme in any case) followed
//! by a host, made only of printable ASCII without blanks, at most 2048 characters.
bool Platform_IsOpenableLink(const std::string& url);

//! The argument vector that opens an address: {"xdg-open", url}.
std::vector<std::string> Platform_LinkOpenArguments(const std::string& url);

//! Runs an argument vector that opens a link; true when it was started.
using PlatformLinkLauncher = bool (*)(const std::vector<std::string>& arguments);

//! Opens the address in the browser. False, opening nothing, for an address that is not
//! openable, and, unless a launcher was set, when no window is on screen (headless runs).
bool Platform_OpenLink(const std::string& url);

//! Replaces the program that runs the argument vector, so tests can watch it (a replaced
//! launcher is used in headless runs too); null goes back to starting xdg-open.
void Platform_SetLinkLauncher(PlatformLinkLauncher launcher);
