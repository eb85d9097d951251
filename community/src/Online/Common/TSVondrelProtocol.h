#pragma once

// The player-services wire format shared by the client and by any server that speaks to it: the
// 6-bit packing of request texts, the request alphabet, the check every request value passes, and
// the configuration file "oconf.bar" that names the server.

#include <cstddef>
#include <string>
#include <vector>

namespace tslive
{

//! The 64 URL-safe symbols of the request packing, in the order both ends use.
extern const char kVondrelAlphabet[65];

//! Packs n bytes into the request alphabet: one bit stream, least significant bit of the first
//! byte first, cut into 6-bit groups (the last filled with zero bits); ceil(8n / 6) symbols.
std::string SSEncDec_String2Blob(const char* data, std::size_t n);
//! The inverse: false for a symbol outside the alphabet. Trailing bits that do not make a whole
//! byte are dropped.
bool SSEncDec_Blob2String(const std::string& blob, std::string& out);
//! The symbol of a 6-bit group (0 to 63); '\0' outside that range.
char TSLive_SSEncDec_GetCharFromKeyByIndex(int index);

//! Whether a text may be sent as a request value: values are joined by '|' without escaping, so
//! a '|' or a control character would make fields of their own. Null passes (callers decide
//! whether an argument is required); so does the empty text.
bool TSVondrelIsSafeValue(const char* value);

//! The splitting of a reply or request body at '|', for servers and tests.
std::vector<std::string> TSVondrelSplit(const std::string& text, char sep = '|');

//! What "oconf.bar" says.
struct TSVondrelConfig
{
	int gameId = 0;
	std::string url;     //!< "VondrelURL" as written
	std::string version; //!< "VDPHPVerNo"
	std::string chatServer, chatDomain, roomDomain;
	std::string caFile; //!< "CAFile": certificates to trust for https instead of the system's
	bool loaded = false;
};

//! Reads configuration lines: key up to the first ':' (at most 31 characters), value after it
//! (further ':' kept, at most 255 characters; empty when the line has no ':'), leading spaces of
//! both removed (tabs stay), a CR before the LF dropped; reading stops at the first empty line.
//! Keys are matched exactly; later duplicates win; unknown keys are ignored.
TSVondrelConfig TSVondrelParseConfig(const std::string& text);
//! Reads "oconf.bar" of the resource folder; a missing file gives the empty configuration.
TSVondrelConfig TSVondrelLoadConfig();

//! The parts of a services URL: "http://host[:port]/path" or "https://host[:port]/path". The port
//! is 80 (443 for https) unless the URL names one; tls is set for https.
struct TSVondrelUrl
{
	std::string host; //!< without the port, as the Host line and the name look-up want it
	std::string path; //!< from the first '/' after the host; "/" when there is none
	int port = 80;
	bool tls = false;
	bool valid = false;
};
TSVondrelUrl TSVondrelParseUrl(const std::string& url);

} // namespace tslive
