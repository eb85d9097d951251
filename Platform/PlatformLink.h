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

//! Runs an argument vector that opens a link; true when it was started, false when it could not
//! be (the browser is then missing).
using PlatformLinkLauncher = bool (*)(const std::vector<std::string>& arguments);

//! What became of an address handed to the browser.
enum class PlatformLinkOpening
{
	Opened,      //!< the opener was started with it
	NotOpenable, //!< not an address we open: nothing was started
	NoWindow,    //!< a run without a window on screen (headless): nothing was started
	NoBrowser,   //!< the opener could not be started (xdg-open is not installed, or not on PATH)
};

//! Opens the address in the browser, and says what became of it. Without a launcher set, nothing
//! is started in a run without a window on screen.
PlatformLinkOpening Platform_TryOpenLink(const std::string& url);
//! Platform_TryOpenLink, true when the opener was started.
bool Platform_OpenLink(const std::string& url);

//! Starts the program of the argument vector (looked up in PATH) without waiting for it, as links
//! are opened: in a session of its own, with the default actions of the signals the game ignores
//! and no signal blocked, and with none of the game's descriptors but standard input, output and
//! error. True when it was started (a later start reaps it once it has ended).
bool Platform_StartDetached(const std::vector<std::string>& arguments);

//! Replaces the program that runs the argument vector, so tests can watch it (a replaced
//! launcher is used in headless runs too); null goes back to starting xdg-open.
void Platform_SetLinkLauncher(PlatformLinkLauncher launcher);
