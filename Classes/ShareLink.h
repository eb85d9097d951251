#pragma once

// The share link: a request to the redirect service whose answer, an address, is opened in the
// browser. The game starts it through StartShareLink (DeviceServices.h); one share runs at a
// time. Beside it: the request address, the setting that names the redirect service, the
// answer's check and the failure alert's texts.

#include "DeviceServices.h"

#include <cstddef>
#include <string>

//! True while a share request is under way or after it succeeded; false after a failure.
extern bool s_bTwitterOK;

//! The most a share answer may hold.
constexpr std::size_t MAX_SHARE_ANSWER = 64 * 1024;
//! How long the redirect service may take to answer.
constexpr double SHARE_TIMEOUT_SECONDS = 13.0;

//! Stops a share under way; its answer is never opened (the view's teardown).
void CancelShareLink();
//! The failure alert of the share link: printed, and handed to the game to show
//! (TakeShareFailureAlert).
void ShowShareFailureAlert();

//! The environment variable naming the redirect service: "host", "host:port", optionally with
//! "http://" or "https://" in front. Unset, there is no service and sharing reports a failure.
constexpr const char* SHARE_HOST_VARIABLE = "MARROWICK_SHARE_HOST";

//! The redirect service's base address ("http://host:port") from the setting; empty when it is
//! unset or not a plain host with an optional port.
std::string GetShareRedirectBase();
//! The same check for a given setting value.
std::string ShareRedirectBaseOf(const std::string& setting);

//! The share request's address on a base: the request template with the game, version and
//! language filled in, the country, the device model (blanks become "_"), the system version
//! and the device identifier, each percent-encoded.
std::string BuildShareRequestUrl(const std::string& base, const std::string& country, const std::string& model,
	const std::string& firmware, const std::string& deviceId);

//! The answer made ready to open: the answer with the blanks and line ends around it cut off;
//! empty when it mentions "Sorry" or is not an http or https address we open.
std::string ShareAnswerToLink(const std::string& body);

//! The failure alert of a language id: its button and message.
struct ShareAlert
{
	const char* button;
	const char* message;
};
const ShareAlert& GetShareFailureAlert(int langId);
//! The alert of a link no browser could be started for, in a language id: the share failure
//! alert's button, and the words the link follows.
ShareAlert GetNoBrowserAlert(int langId);

//! Text from outside made safe to print: bytes outside printable ASCII become '?', and it is cut
//! to at most maxLength characters.
std::string PrintableText(const std::string& text, std::size_t maxLength);
